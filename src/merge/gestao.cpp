#include "merge/gestao.h"

namespace tav {

RamosGestao RamosGestaoEditor(EditorForm&) { return RamosGestao{}; }

}  // namespace tav
