// The merge of the secretariat modes: the document's data (WQ_DOC), the
// entity of its year (WQ_CLI), its authors and its contact
// (GR_CONTRIBUINTES) replace the placeholders of the open document.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "editor/main_form.h"

namespace tav {

// Values kept by the main window between documents: each is replaced only
// when its source row exists (WQ_DOC values when there is a document row,
// WQ_CLI values when there is an entity row).
struct ContextoMerge {
  std::string numero_sem_zeros;
  std::string data_documento;  // dd/mm/yyyy
  std::string data_extenso;    // "05 de março de 2018"
  std::string observacao, ementa, livro, folha, responsavel;
  std::string prefeito, vice_prefeito, presidente, vice_presidente;
  std::string cidade, comarca, estado, paco;
  std::string codigo_contato;
  int indice_doc = 0;
  std::array<std::string, 25> contato;
  std::string nome_contato() const { return contato[1]; }
};

// Reads WQ_DOC (cdsDados) for the key and WQ_CLI for the company and the
// document's year; updates the current document state from the document
// row. Values are bound as parameters. Throws ConversionError for a key
// that is not a number, fb::DbError.
void CarregaDadosDocumento(MainForm& form, ContextoMerge& ctx, const std::string& empresa,
                           const std::string& numero, const std::string& tipo, const std::string& exercicio);

// The 25 contact values of `codigo` (all empty when there is no such
// contact).
void CarregaDadosContato(MainForm& form, ContextoMerge& ctx, const std::string& codigo);

// Loads the take-over file PastaArquivos + ExercicioAtual + "/" +
// SiglaDocumento + NumeroAtual + ".rvf" in place of the stored text when it
// exists, and deletes it. A name that would leave its folder is refused
// (throws std::runtime_error with the reason).
void TomaArquivoRvf(MainForm& form);

struct OpcoesMescla {
  // "{{NUMERO(SEM ZEROS)}}" is replaced by the single-document merge only.
  bool numero_sem_zeros = true;
  // Called with the contact's name before its placeholders are replaced.
  std::function<void(const std::string&)> ao_carregar_contato;
};

// Steps shared by the single-document merge and the batch, on the open
// cdsRTF row: edit state; "INSERIR TEXTO" gets the template and is saved;
// the take-over file; the document's data; bracket normalisation; the value
// placeholders in order; the authors; the contact.
void MesclaDocumento(MainForm& form, ContextoMerge& ctx, const OpcoesMescla& opcoes);

// The single-document merge ("ZLQ", NumeroAtual > 0): opens the cdsRTF row
// of the current key and, when it exists, MesclaDocumento. Returns whether
// the row existed.
bool MesclaSecretaria(MainForm& form, ContextoMerge& ctx);

}  // namespace tav
