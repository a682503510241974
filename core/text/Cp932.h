#pragma once
// Conversion between the program's UTF-8 text and the Shift_JIS (code page 932) bytes of its files,
// and the rule for which characters a box may hold so that the file gives back exactly what it shows.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace harmona {

// UTF-8 to CP932 bytes; nullopt when some character has no CP932 form (or the input is not UTF-8).
std::optional<std::string> toCp932(std::string_view text);

// CP932 bytes to UTF-8; nullopt when the bytes are not valid CP932.
std::optional<std::string> fromCp932(std::string_view bytes);

// The byte that joins fields for a decoding in one pass: a control character that no field may hold and
// that never occurs inside a double-byte character.
inline constexpr char FieldJoin = '\x01';

// Decodes CP932 into a buffer it keeps from one conversion to the next, so that a reader converting a
// whole file writes no byte twice. A view it gives is valid until its next conversion.
class Cp932Decoder {
public:
    std::optional<std::string_view> decode(std::string_view bytes);
    // Fields joined by FieldJoin: fails also when the bytes hold any other control character that no box
    // can show (see cp932Keeps).
    std::optional<std::string_view> decodeFields(std::string_view bytes);

private:
    char* room(std::size_t bytes);
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
};

// The longest field the program writes and reads, in characters. Every box stops at it, and a file
// field longer than it is not one of the program's files. Each of these characters takes at most two
// bytes in the file, so a field is at most MaxFieldBytes there (before its quotes are doubled).
constexpr std::size_t MaxFieldCharacters = 32768;
constexpr std::size_t MaxFieldBytes = 2 * MaxFieldCharacters;

// True when a file written and read again gives back this very character. glibc's CP932 also writes
// nine characters that come back as others (¥ ‾ 〜 — ‖ − ¢ £ ¬): those are not kept. Control
// characters other than tab, CR and LF are not kept either: no box can show them.
bool cp932Keeps(char32_t c);

// What a box holds in place of a typed character: the character itself when the file keeps it; for the
// nine that the file would give back as another, the look-alike the file does keep (¥→￥ ‾→￣ 〜→～
// —→― ‖→∥ −→－ ¢→￠ £→￡ ¬→￢); 0 when the character cannot be held at all.
char32_t boxCharacterFor(char32_t c);

// The text as a box holds it after the replacements above; nullopt when it has a character that no box
// can hold, or is longer than MaxFieldCharacters.
std::optional<std::string> textForBox(std::string_view text);

// True when the text can be stored as it stands: well-formed, every character kept, no longer than the
// limit.
bool isStorableText(std::string_view text);

// The first character of the text that the file would not give back, as UTF-8 (a malformed byte as
// itself); empty when there is none.
std::string firstCharacterNotKept(std::string_view text);

}  // namespace harmona
