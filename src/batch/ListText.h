// The text of a contact list as UTF-8, whatever its file was written in:
// UTF-8 with or without a byte-order mark, UTF-16 with one, or one of the
// two single-byte code pages of Slovenian, Windows-1250 and ISO-8859-2
// (Latin-2), told apart by the bytes where they differ.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace lumora {

enum class TextEncoding { Utf8, Utf16, Windows1250, Iso8859_2 };

// As a user reads it: "UTF-8", "UTF-16", "Windows-1250", "ISO-8859-2".
std::string_view encodingName(TextEncoding encoding);

// The encoding of a name as a user types it, upper or lower case: utf-8,
// utf-16, windows-1250 (or cp1250), iso-8859-2 (or latin2); nothing for
// another name.
std::optional<TextEncoding> encodingNamed(std::string_view name);

struct ListText {
  std::string utf8;                         // the text, well-formed UTF-8; empty when not read
  TextEncoding encoding = TextEncoding::Utf8;
  bool assumed = false;                     // a code page chosen by the bytes alone
  Result read;                              // a failure: the first byte no character of the encoding, by
                                            // line and byte, or UTF-16 that this system cannot read
};

// The list's bytes read as the given encoding, or as the one they show:
// a byte-order mark, else UTF-8 where every byte fits, else the code page
// whose reading of the bytes where the two differ gives letters. A UTF-16
// surrogate without its pair reads as U+FFFD, and a last odd byte is left
// out. A byte that no encoding in question reads as a character is an error.
ListText listTextAsUtf8(std::string_view bytes, std::optional<TextEncoding> forced = std::nullopt);

// Bytes of a named character set as UTF-8 (a vCard 2.1 value's CHARSET);
// without a set, or with one iconv does not know, UTF-8 or the code page the
// bytes show. Each byte that cannot be read becomes U+FFFD.
std::string charsetAsUtf8(std::string_view bytes, const std::string& charset);

}  // namespace lumora
