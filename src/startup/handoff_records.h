// Building and decoding the hand-off records byte for byte (layout in
// startup/handoff_format.h). The transport that carries them lives
// elsewhere; these functions only turn texts into records and back.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/result.h"
#include "startup/cripto.h"
#include "startup/handoff_format.h"
#include "startup/handoff_secrets.h"
#include "startup/host_session.h"

namespace tav::handoff {

// Writes `text` (UTF-8) into the slot of `chars` characters at `offset` of
// `record`: Windows-1252, cut to `chars` bytes, unused bytes zero.
void WriteSlot(std::string& record, size_t offset, size_t chars, std::string_view text);

// The text (UTF-8) of the slot at `offset`; fails when its length byte is
// above `chars` or the slot does not fit in `record`.
Result<std::string> ReadSlot(std::string_view record, size_t offset, size_t chars);

// The 363-byte request: slot 0 the cipher hex of `handle_text` (the decimal
// text of the editor's hand-off endpoint), slot 1 the hex of the
// authentication text followed by `handle_text`, slot 2 empty. Both use the
// exchange key `chave_autentica`.
std::string BuildRequest(std::string_view handle_text, const HandoffSecrets& secrets);

// A request as a host reads it.
struct HostRequest {
  std::string handle;        // decoded slot 0
  std::string autenticacao;  // decoded slot 1: authentication text + handle
};

// Decodes a request with `cipher` (the exchange key). Fails when the record
// is not exactly 363 bytes or a slot's length byte is above 120.
Result<HostRequest> DecodeRequest(std::string_view record, const TEvCriptografa& cipher);

// A decoded reply: the session to keep, plus the two values that are
// checked and not kept.
struct HostReply {
  HostSession session;
  std::string eco;            // slot 6: should equal request slot 1
  std::string situacao_login; // slot 7: "T" logged in, "F" not
};

// Decodes every slot but slot 8 with `cipher` (the exchange key) and cuts
// each value to its slot's N characters. Fails when the record is not
// exactly 2320 bytes or a slot's length byte is above its N.
Result<HostReply> DecodeReply(std::string_view record, const TEvCriptografa& cipher);

// The 2320-byte reply a host sends: slot i holds the cipher hex of
// `values[i]` (cut to its slot). For the host side and its stand-ins.
std::string BuildReply(const std::array<std::string, kReplySlots>& values,
                       const TEvCriptografa& cipher);

}  // namespace tav::handoff
