// Laid-out pages sent to a printer: the sheet of the page set-up with no
// printer margins (the pages paint their own), the range, copies and
// collation the print dialog left in the printer.
#pragma once

#include <string>

#include "doc/document.h"
#include "render/page_layout.h"
#include "render/page_number.h"

class QPrinter;

namespace tav::windows {

// Sets the printer's sheet and orientation to those of `page`, full page.
void PreparaImpressora(QPrinter& printer, const PageSetup& page);

// Prints the pages of `layout` in the printer's page range (all when none
// was chosen) under the job title `titulo`. Copies the printer cannot make
// itself are printed here: collated, the whole range once per copy;
// otherwise each page as often as there are copies. False when the printer
// could not be started.
bool ImprimePaginas(const render::PageLayout& layout, QPrinter& printer, const render::PageNumbering& numbering,
                    const std::string& titulo);

}  // namespace tav::windows
