// The folders of src/ are layers: a file includes only from its own folder
// or from a folder of a lower layer, and Qt headers appear only in the Qt
// folders. The check reads the source tree itself, so a new include that
// runs up a layer fails here before it tangles the libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav {
namespace {

// The layers, lowest first. A file belongs to the longest folder of this
// table that holds it. Folders of the same layer may include each other in
// one direction only.
struct Camada {
  std::string_view pasta;
  int nivel;
};
constexpr Camada kCamadas[] = {
    {"common", 0},
    {"text", 1},
    {"doc", 2},
    {"formats", 3},
    {"data", 3},
    {"startup", 4},
    {"render", 4},
    {"spelling", 4},
    {"convert", 4},
    {"procurement/data", 5},
    {"procurement/sections", 6},
    {"budget", 6},
    {"editor", 7},
    {"windows", 7},
    {"merge", 8},
    {"ui/windows", 9},
    {"ui/editor", 10},
    {"app", 11},
};

// Only these folders may include Qt.
constexpr std::string_view kPastasQt[] = {"render", "ui", "app"};

bool Dentro(std::string_view caminho, std::string_view pasta) {
  return caminho.size() > pasta.size() && caminho.substr(0, pasta.size()) == pasta &&
         caminho[pasta.size()] == '/';
}

const Camada* CamadaDe(std::string_view caminho) {
  const Camada* achada = nullptr;
  for (const Camada& c : kCamadas) {
    if (Dentro(caminho, c.pasta) && (!achada || c.pasta.size() > achada->pasta.size())) achada = &c;
  }
  return achada;
}

bool PastaQt(std::string_view caminho) {
  return std::any_of(std::begin(kPastasQt), std::end(kPastasQt),
                     [&](std::string_view p) { return Dentro(caminho, p); });
}

struct Arquivo {
  std::string caminho;  // from src/, e.g. "doc/edit.cpp"
  std::string texto;
};

// The faults of a set of files, one line each ("file:line: what").
std::vector<std::string> Violacoes(const std::vector<Arquivo>& arquivos) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> faltas;
  // Includes between different folders of the same layer, as (from, to).
  std::set<std::pair<std::string_view, std::string_view>> lados;
  std::map<std::pair<std::string_view, std::string_view>, std::string> exemplo;
  for (const Arquivo& a : arquivos) {
    const Camada* de = CamadaDe(a.caminho);
    if (!de) {
      faltas.push_back(a.caminho + ": folder has no layer in the table");
      continue;
    }
    std::istringstream in(a.texto);
    std::string linha;
    for (int n = 1; std::getline(in, linha); ++n) {
      std::smatch m;
      if (linha.find("include") == std::string::npos || !std::regex_search(linha, m, kInclude)) continue;
      const std::string alvo = m[2];
      const std::string onde = a.caminho + ":" + std::to_string(n) + ": ";
      if (m[1] == "<") {
        const bool qt = alvo.size() > 1 && alvo[0] == 'Q' && std::isalpha(static_cast<unsigned char>(alvo[1]));
        if (qt && !PastaQt(a.caminho)) faltas.push_back(onde + "Qt header <" + alvo + "> outside the Qt folders");
        continue;
      }
      // A name without a folder is generated next to the file (moc output).
      if (alvo.find('/') == std::string::npos) continue;
      const Camada* para = CamadaDe(alvo);
      if (!para) {
        faltas.push_back(onde + "\"" + alvo + "\" lies in a folder with no layer");
      } else if (para->nivel > de->nivel) {
        faltas.push_back(onde + std::string(de->pasta) + " (layer " + std::to_string(de->nivel) + ") includes \"" +
                         alvo + "\" of layer " + std::to_string(para->nivel));
      } else if (para->nivel == de->nivel && para->pasta != de->pasta) {
        lados.insert({de->pasta, para->pasta});
        exemplo.emplace(std::pair{de->pasta, para->pasta}, onde + "\"" + alvo + "\"");
      }
    }
  }
  for (const auto& [de, para] : lados) {
    if (de < para && lados.count({para, de})) {
      faltas.push_back(std::string(de) + " and " + std::string(para) + " include each other: " +
                       exemplo[{de, para}] + " and " + exemplo[{para, de}]);
    }
  }
  return faltas;
}

struct Caso {
  const char* nome;
  std::vector<Arquivo> arquivos;
  std::vector<std::string> faltas;
};

TEST(IncludeLayers, RulesAsCases) {
  const Caso casos[] = {
      {"down a layer", {{"budget/budget_sections.cpp", "#include \"doc/placeholders.h\"\n"}}, {}},
      {"up a layer",
       {{"budget/budget_sections.cpp", "#include <string>\n#include \"merge/gestao.h\"\n"}},
       {"budget/budget_sections.cpp:2: budget (layer 6) includes \"merge/gestao.h\" of layer 8"}},
      {"the longest folder decides",
       {{"procurement/data/listas.cpp", "  #  include \"procurement/sections/secao.h\"\n"},
        {"procurement/sections/lances/ocorrencias.cpp", "#include \"procurement/data/lic_doc.h\"\n"}},
       {"procurement/data/listas.cpp:1: procurement/data (layer 5) includes \"procurement/sections/secao.h\" of "
        "layer 6"}},
      {"ui/editor uses ui/windows, not the reverse",
       {{"ui/editor/ligacao.cpp", "#include \"ui/windows/tf_pdocumento.h\"\n"},
        {"ui/windows/tf_visualizacao.cpp", "#include \"ui/editor/janela_ribbon.h\"\n"}},
       {"ui/windows/tf_visualizacao.cpp:1: ui/windows (layer 9) includes \"ui/editor/janela_ribbon.h\" of layer 10"}},
      {"same layer, one direction", {{"windows/importa_editor.h", "#include \"editor/bound_document.h\"\n"}}, {}},
      {"same layer, both directions",
       {{"windows/importa_editor.h", "#include \"editor/bound_document.h\"\n"},
        {"editor/abas.cpp", "#include <vector>\n#include \"windows/localizar.h\"\n"}},
       {"editor and windows include each other: editor/abas.cpp:2: \"windows/localizar.h\" and "
        "windows/importa_editor.h:1: \"editor/bound_document.h\""}},
      {"Qt in a Qt folder",
       {{"render/export.cpp", "#include <QPainter>\n#include <QtGui/QImage>\n"},
        {"ui/windows/grade.cpp", "#include <QWidget>\n"},
        {"app/main.cpp", "#include <QApplication>\n"}},
       {}},
      {"Qt outside the Qt folders",
       {{"doc/document.cpp", "#include <queue>\n#include <QString>\n"},
        {"editor/storage.cpp", "#include <QtCore/QFile>\n"}},
       {"doc/document.cpp:2: Qt header <QString> outside the Qt folders",
        "editor/storage.cpp:1: Qt header <QtCore/QFile> outside the Qt folders"}},
      {"folders without a layer",
       {{"nova/x.cpp", "#include \"doc/document.h\"\n"}, {"doc/y.cpp", "#include \"nova/x.h\"\n"}},
       {"nova/x.cpp: folder has no layer in the table", "doc/y.cpp:1: \"nova/x.h\" lies in a folder with no layer"}},
      {"generated file and comments",
       {{"render/note_marks.cpp", "#include \"note_marks.moc\"\n// #include \"app/console_ui.h\"\n"}},
       {}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Violacoes(c.arquivos), c.faltas) << c.nome;
  }
}

TEST(IncludeLayers, SourceTreeIncludesOnlyDownward) {
  const std::filesystem::path src = std::filesystem::path(TAV_SOURCE_DIR) / "src";
  std::vector<Arquivo> arquivos;
  for (const auto& e : std::filesystem::recursive_directory_iterator(src)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream f(e.path(), std::ios::binary);
    ASSERT_TRUE(f) << e.path();
    std::ostringstream texto;
    texto << f.rdbuf();
    arquivos.push_back({std::filesystem::relative(e.path(), src).generic_string(), texto.str()});
  }
  // A wrong source folder would pass with nothing to check.
  ASSERT_GT(arquivos.size(), 100u) << src;
  std::string lista;
  const std::vector<std::string> faltas = Violacoes(arquivos);
  for (const std::string& f : faltas) lista += f + "\n";
  EXPECT_TRUE(faltas.empty()) << faltas.size() << " include(s) break the layers:\n" << lista;
}

}  // namespace
}  // namespace tav
