// A readable, stable text form of a Document for golden files and failure
// messages: styles, page set-up, then each story's blocks.
#pragma once

#include <string>

#include "doc/document.h"

namespace tav::test {

std::string DumpDocument(const Document& doc);

}  // namespace tav::test
