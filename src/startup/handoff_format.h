// Layout of the two hand-off records, shared by the code that builds and
// the code that decodes them. The hosts of the suite use the same bytes.
//
// A short-string slot is 1 + N bytes: a length byte L (0..N), then N bytes
// of which the first L are the text in Windows-1252; the rest is zero when
// we write it and ignored when we read it. Every slot holds the hex form of
// the cipher, so in practice only hex digits travel.
#pragma once

#include <cstddef>

namespace tav::handoff {

// Request record (editor to host).
inline constexpr size_t kRequestSlotChars = 120;
inline constexpr size_t kRequestSlotSize = 1 + kRequestSlotChars;  // 121
inline constexpr size_t kRequestSlots = 3;
inline constexpr size_t kRequestSize = kRequestSlots * kRequestSlotSize;  // 363
inline constexpr size_t kRequestHandleSlot = 0;  // the handle
inline constexpr size_t kRequestAuthSlot = 1;    // authentication text + handle
inline constexpr size_t kRequestEmptySlot = 2;   // always empty

constexpr size_t RequestSlotOffset(size_t slot) { return slot * kRequestSlotSize; }

// Reply record (host to editor): slots 0..18 hold N = 120 at 121 * slot;
// slot 19 holds N = 20 at 2299.
inline constexpr size_t kReplySlots = 20;
inline constexpr size_t kReplyWideChars = 120;
inline constexpr size_t kReplyWideSlotSize = 1 + kReplyWideChars;  // 121
inline constexpr size_t kReplyLastSlot = 19;
inline constexpr size_t kReplyLastChars = 20;
inline constexpr size_t kReplySize =
    kReplyLastSlot * kReplyWideSlotSize + 1 + kReplyLastChars;  // 2320

constexpr size_t ReplySlotOffset(size_t slot) { return slot * kReplyWideSlotSize; }
constexpr size_t ReplySlotChars(size_t slot) {
  return slot == kReplyLastSlot ? kReplyLastChars : kReplyWideChars;
}

// What each reply slot carries.
enum ReplySlot : size_t {
  kSlotHost0 = 0,
  kSlotHost1 = 1,
  kSlotUsuario = 2,
  kSlotHost3 = 3,
  kSlotHost4 = 4,
  kSlotPainel = 5,
  kSlotEcho = 6,        // echo of request slot 1
  kSlotLogin = 7,       // "T" logged in, "F" not
  kSlotUnread = 8,      // never read
  kSlotAno = 9,
  kSlotEmpresa = 10,
  kSlotEntidade = 11,
  kSlotHost12 = 12,
  kSlotHost13 = 13,
  kSlotModulo = 14,
  kSlotTipo = 15,
  kSlotExercicio = 16,
  kSlotNumero = 17,
  kSlotTexto = 18,
  kSlotLote = 19,
};

// The six slots whose values are kept but not used, in this order.
inline constexpr size_t kHostValueSlots[] = {kSlotHost0, kSlotHost1, kSlotHost3,
                                             kSlotHost4, kSlotHost12, kSlotHost13};

static_assert(kRequestSize == 363);
static_assert(kReplySize == 2320);
static_assert(ReplySlotOffset(kReplyLastSlot) == 2299);

}  // namespace tav::handoff
