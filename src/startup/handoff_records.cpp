/*
 * Turns hand-off texts into fixed-size records and back. Writing ciphers each text to hex and
 * stores it through WriteSlot as a length-prefixed Windows-1252 slot. Reading checks the record
 * size, reads each slot through ReadSlot, deciphers it with CriptoHexToText and cuts it to the
 * slot's N characters. BuildRequest pairs with DecodeRequest and BuildReply with DecodeReply, over
 * the layout in handoff_format.h.
 */
#include "startup/handoff_records.h"

#include "common/encoding.h"

namespace tav::handoff {
namespace {

// The first `n` characters of a UTF-8 text.
std::string CutChars(const std::string& utf8, size_t n) {
  // Counts code points rather than bytes, so the cut never splits a multi-byte UTF-8 character.
  size_t pos = 0;
  for (size_t count = 0; count < n && pos < utf8.size(); ++count) DecodeUtf8(utf8, pos);
  return utf8.substr(0, pos);
}

Status CheckSize(std::string_view record, size_t expected, std::string_view what) {
  if (record.size() == expected) return Status::Ok();
  return Status::Error("hand-off " + std::string(what) + " has " + std::to_string(record.size()) +
                       " bytes; expected " + std::to_string(expected));
}

}  // namespace

void WriteSlot(std::string& record, size_t offset, size_t chars, std::string_view text) {
  std::string bytes = Utf8ToCp1252(text);
  // The cut comes after conversion, so a 130-byte hex text keeps its first 120 bytes and the
  // length byte stays within 0..N.
  if (bytes.size() > chars) bytes.resize(chars);
  record[offset] = static_cast<char>(bytes.size());
  // Only the first L bytes are written; the rest of the slot keeps the zeros the record was
  // created with.
  record.replace(offset + 1, bytes.size(), bytes);
}

Result<std::string> ReadSlot(std::string_view record, size_t offset, size_t chars) {
  // Checked before the length byte is read, so a short record fails instead of reading past its
  // end.
  if (offset + 1 + chars > record.size())
    return Result<std::string>::Error("hand-off slot at " + std::to_string(offset) +
                                      " lies outside the record");
  const auto length = static_cast<unsigned char>(record[offset]);
  if (length > chars)
    return Result<std::string>::Error("hand-off slot at " + std::to_string(offset) + " has length " +
                                      std::to_string(length) + "; at most " +
                                      std::to_string(chars) + " allowed");
  return Cp1252ToUtf8(record.substr(offset + 1, length));
}

std::string BuildRequest(std::string_view handle_text, const HandoffSecrets& secrets) {
  const TEvCriptografa cipher(secrets.chave_autentica);
  std::string record(kRequestSize, '\0');
  WriteSlot(record, RequestSlotOffset(kRequestHandleSlot), kRequestSlotChars,
            cipher.TextToCriptoHex(handle_text));
  WriteSlot(record, RequestSlotOffset(kRequestAuthSlot), kRequestSlotChars,
            cipher.TextToCriptoHex(secrets.autenticacao + std::string(handle_text)));
  WriteSlot(record, RequestSlotOffset(kRequestEmptySlot), kRequestSlotChars, {});
  return record;
}

Result<HostRequest> DecodeRequest(std::string_view record, const TEvCriptografa& cipher) {
  if (Status st = CheckSize(record, kRequestSize, "request"); !st.ok()) return st;
  HostRequest request;
  // Indexed by slot number, which works because request slots 0 and 1 map to handle and
  // autenticacao in that order.
  std::string* targets[] = {&request.handle, &request.autenticacao};
  for (size_t slot : {kRequestHandleSlot, kRequestAuthSlot}) {
    auto hex = ReadSlot(record, RequestSlotOffset(slot), kRequestSlotChars);
    if (!hex.ok()) return hex.status();
    *targets[slot] = CutChars(cipher.CriptoHexToText(*hex), kRequestSlotChars);
  }
  return request;
}

Result<HostReply> DecodeReply(std::string_view record, const TEvCriptografa& cipher) {
  if (Status st = CheckSize(record, kReplySize, "reply"); !st.ok()) return st;
  std::array<std::string, kReplySlots> v;
  for (size_t slot = 0; slot < kReplySlots; ++slot) {
    // Slot 8 is skipped, so its length byte is never checked and its value stays empty.
    if (slot == kSlotUnread) continue;
    auto hex = ReadSlot(record, ReplySlotOffset(slot), ReplySlotChars(slot));
    if (!hex.ok()) return hex.status();
    v[slot] = CutChars(cipher.CriptoHexToText(*hex), ReplySlotChars(slot));
  }
  HostReply reply;
  HostSession& s = reply.session;
  s.SessaoUsuario = v[kSlotUsuario];
  s.SessaoPainel = v[kSlotPainel];
  s.SessaoAno = v[kSlotAno];
  s.SessaoEmpresa = v[kSlotEmpresa];
  s.SessaoEntidade = v[kSlotEntidade];
  s.SessaoModulo = v[kSlotModulo];
  s.SessaoTipo = v[kSlotTipo];
  s.SessaoExercicio = v[kSlotExercicio];
  s.SessaoNumero = v[kSlotNumero];
  s.SessaoTexto = v[kSlotTexto];
  s.SessaoLote = v[kSlotLote];
  // ValoresHost[i] takes the i-th entry of kHostValueSlots: slots 0, 1, 3, 4, 12 and 13, in that
  // order.
  for (size_t i = 0; i < std::size(kHostValueSlots); ++i) s.ValoresHost[i] = v[kHostValueSlots[i]];
  reply.eco = v[kSlotEcho];
  reply.situacao_login = v[kSlotLogin];
  return reply;
}

std::string BuildReply(const std::array<std::string, kReplySlots>& values,
                       const TEvCriptografa& cipher) {
  std::string record(kReplySize, '\0');
  for (size_t slot = 0; slot < kReplySlots; ++slot)
    WriteSlot(record, ReplySlotOffset(slot), ReplySlotChars(slot),
              cipher.TextToCriptoHex(values[slot]));
  return record;
}

}  // namespace tav::handoff
