// Feeds arbitrary bytes to the RTF reader. Besides not crashing, whatever it
// reads must survive the writer: writing, reading and writing again gives
// the same RTF.
//
//   fuzz_rtf_reader -dict=fuzz/rtf.dict fuzz/corpus/rtf
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  tav::Result<tav::Document> doc = tav::ReadRtf(input);
  if (!doc.ok()) return 0;
  const std::string once = tav::WriteRtf(*doc);
  tav::Result<tav::Document> again = tav::ReadRtf(once);
  if (!again.ok()) __builtin_trap();
  if (tav::WriteRtf(*again) != once) __builtin_trap();
  return 0;
}
