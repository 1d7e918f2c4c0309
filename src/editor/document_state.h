// The current document state of the main window: which document is open
// and where its type keeps its template and files. Texts, as the host and
// the database give them.
#pragma once

#include <string>

namespace tav {

struct DocumentoAtual {
  std::string EmpresaAtual;
  std::string TipoAtual;
  std::string ExercicioAtual;
  // "0": no document of its own is open (template work).
  std::string NumeroAtual = "0";
  // Management documents: the CHAVE of DOCUMENTOS_RTF and the process.
  std::string ChaveAtual;
  std::string LicitacaoAtual;
  bool ContratoAtual = false;
  // The type (WQ_PARAMETROS TITULO, SIGLA, DOCMODELO).
  std::string TituloDocumento;
  std::string SiglaDocumento;
  std::string ModeloDocumento;
  // sis.ini "Documentos_Modelo" and "Documentos_Arquivo".
  std::string PastaModelos;
  std::string PastaArquivos;
  // Page numbers of the type (WQ_PARAMETROS NUMERO_PAGINA, NUMERO_POSICAO).
  std::string NumeroPagina = "0";
  std::string PosicaoNumero = "C";
  // The template standard-layout flag of procurement documents.
  bool vLayoutPadraoKORV = false;
};

}  // namespace tav
