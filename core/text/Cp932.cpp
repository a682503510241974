#include "core/text/Cp932.h"

#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace harmona {
namespace {

#include "core/text/Cp932Table.inc"

bool isRefusedControl(char32_t c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// What every CP932 byte and byte pair reads as and what every character is written as, as glibc's
// converter does it (Cp932Table.inc), unpacked on first need: the decoder and the encoder of the
// program's files, one table look-up a character, and the set of characters a file keeps. A character
// the file keeps is exactly one of those some sequence reads as: writing it gives bytes that read back as
// itself (checked over all of them by a test).
class Cp932Table {
public:
    static constexpr char16_t None = 0xFFFF;  // no character: a lead byte, or a sequence with no meaning

    Cp932Table()
    {
        m_written.fill(NotWritten);
        for (size_t i = 0; i < 256; ++i) {
            const char16_t c = Cp932Single[i];
            keep(c);
            m_single[i] = packed(c);
            const bool refused = i != static_cast<unsigned char>(FieldJoin) && isRefusedControl(static_cast<char32_t>(i));
            m_singleInFields[i] = refused ? 0 : m_single[i];
            if (c != None && m_written[c] == NotWritten)
                m_written[c] = static_cast<std::uint16_t>(i);
        }
        size_t row = 0;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLead(static_cast<unsigned char>(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char16_t c = Cp932Pairs[row][trail - 0x40];
                keep(c);
                m_pairs[pairIndex(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))] = packed(c);
                if (c != None && m_written[c] == NotWritten)
                    m_written[c] = static_cast<std::uint16_t>(lead << 8 | trail);
            }
            ++row;
        }
        for (const Cp932Written& w : Cp932WrittenOtherwise)
            m_written[w.character] = w.bytes;
    }

    // Writes the bytes the character is written as at `out`: the end of what was written, or nullptr
    // when it has none.
    char* encode(char32_t c, char* out) const
    {
        const std::uint16_t bytes = c < 0x10000 ? m_written[c] : NotWritten;
        if (bytes == NotWritten)
            return nullptr;
        if (bytes > 0xFF)
            *out++ = static_cast<char>(bytes >> 8);
        *out++ = static_cast<char>(bytes & 0xFF);
        return out;
    }

    static bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

    // Every kept character: one some sequence reads as, and not a control character no box shows.
    bool contains(char32_t c) const { return c < 0x10000 && ((m_kept[c >> 6] >> (c & 63)) & 1) != 0; }

    // CP932 bytes to UTF-8 written from `out` on: the end of what was written, or nullptr when the bytes
    // are not valid CP932 (or, for fields, hold a control character no box shows, but for FieldJoin).
    // `out` needs room for three bytes a byte and one more: each character is stored as four bytes, of
    // which the next character's store overwrites what is not its own.
    char* decode(std::string_view bytes, char* out) const { return decode(bytes, out, m_single); }
    char* decodeFields(std::string_view bytes, char* out) const { return decode(bytes, out, m_singleInFields); }

private:
    char* decode(std::string_view bytes, char* out, const std::array<std::uint32_t, 256>& singleBytes) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* end = p + bytes.size();
        while (p < end) {
            std::uint32_t text = singleBytes[*p];
            if (text != 0) {
                ++p;
            } else if (isLead(*p) && end - p >= 2 && (text = m_pairs[pairIndex(p[0], p[1])]) != 0) {
                p += 2;
            } else {
                return nullptr;
            }
            std::memcpy(out, &text, 4);
            out += lengthOf(text);
        }
        return out;
    }

    // A character's UTF-8 bytes, in the order they are written, and their count in the fourth byte; all
    // zero for no character. Read and written as one four-byte word, in memory order.
    static std::uint32_t packed(char16_t c)
    {
        if (c == None)
            return 0;
        const std::string bytes = utf8::encode(c);
        unsigned char word[4] = {0, 0, 0, static_cast<unsigned char>(bytes.size())};
        std::memcpy(word, bytes.data(), bytes.size());
        std::uint32_t v = 0;
        std::memcpy(&v, word, 4);
        return v;
    }
    static unsigned lengthOf(std::uint32_t v)
    {
        unsigned char word[4];
        std::memcpy(word, &v, 4);
        return word[3];
    }

    static size_t pairIndex(unsigned char lead, unsigned char trail)
    {
        return static_cast<size_t>(lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 0x1F) * 256 + trail;
    }
    void keep(char16_t c)
    {
        if (c != None && !isRefusedControl(c))
            m_kept[c >> 6] |= std::uint64_t{1} << (c & 63);
    }

    std::array<std::uint32_t, 256> m_single{};
    std::array<std::uint32_t, 256> m_singleInFields{};  // the control characters no box shows refused
    std::array<std::uint32_t, 60 * 256> m_pairs{};
    std::array<std::uint64_t, 0x10000 / 64> m_kept{};
    // The bytes of each character, a single byte as 0x00XX; no pair ends in 0xFF.
    static constexpr std::uint16_t NotWritten = 0xFFFF;
    std::array<std::uint16_t, 0x10000> m_written{};
};

const Cp932Table& cp932Table()
{
    static const Cp932Table table;
    return table;
}

}  // namespace

std::optional<std::string> toCp932(std::string_view text)
{
    const Cp932Table& table = cp932Table();
    // No character grows: one to three UTF-8 bytes become one or two. Written through a pointer, as the
    // decoder writes, so that the loop is as fast whatever the compiler makes of a string's appends.
    std::string out(text.size(), '\0');
    char* end = out.data();
    for (size_t i = 0; i < text.size();) {
        end = table.encode(utf8::decode(text, i), end);
        if (!end)
            return std::nullopt;  // a malformed byte, or a character with no Shift_JIS form
    }
    out.resize(static_cast<size_t>(end - out.data()));
    return out;
}

std::optional<std::string> fromCp932(std::string_view bytes)
{
    Cp932Decoder decoder;
    const auto text = decoder.decode(bytes);
    if (!text)
        return std::nullopt;
    return std::string(*text);
}

char* Cp932Decoder::room(std::size_t bytes)
{
    const size_t needed = bytes * 3 + 4;
    if (m_capacity < needed) {
        m_buffer = std::make_unique_for_overwrite<char[]>(needed);
        m_capacity = needed;
    }
    return m_buffer.get();
}

std::optional<std::string_view> Cp932Decoder::decode(std::string_view bytes)
{
    char* out = room(bytes.size());
    const char* end = cp932Table().decode(bytes, out);
    if (!end)
        return std::nullopt;
    return std::string_view(out, static_cast<size_t>(end - out));
}

std::optional<std::string_view> Cp932Decoder::decodeFields(std::string_view bytes)
{
    char* out = room(bytes.size());
    const char* end = cp932Table().decodeFields(bytes, out);
    if (!end)
        return std::nullopt;
    return std::string_view(out, static_cast<size_t>(end - out));
}

bool cp932Keeps(char32_t c)
{
    return cp932Table().contains(c);
}

char32_t boxCharacterFor(char32_t c)
{
    if ((c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r')
        return c;  // plain ASCII, which every box takes, needs no table
    if (cp932Keeps(c))
        return c;
    // The file would give these back as other characters; a Japanese user means the look-alike that
    // Japanese text uses, which the file keeps.
    static constexpr std::array<std::pair<char32_t, char32_t>, 9> lookAlikes = {{
        {U'\u00A5', U'\uFFE5'},  // ¥ → ￥ (written as is it would read back as a backslash)
        {U'\u203E', U'\uFFE3'},  // ‾ → ￣ (it would read back as a tilde)
        {U'\u301C', U'\uFF5E'},  // 〜 → ～
        {U'\u2014', U'\u2015'},  // — → ―
        {U'\u2016', U'\u2225'},  // ‖ → ∥
        {U'\u2212', U'\uFF0D'},  // − → －
        {U'\u00A2', U'\uFFE0'},  // ¢ → ￠
        {U'\u00A3', U'\uFFE1'},  // £ → ￡
        {U'\u00AC', U'\uFFE2'},  // ¬ → ￢
    }};
    for (const auto& [from, to] : lookAlikes) {
        if (c == from)
            return to;
    }
    return 0;
}

std::optional<std::string> textForBox(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = boxCharacterFor(utf8::decode(text, i));
        if (c == 0 || ++count > MaxFieldCharacters)
            return std::nullopt;
        utf8::append(out, c);
    }
    return out;
}

bool isStorableText(std::string_view text)
{
    // Run for every field of every save: one table look-up a character.
    const Cp932Table& kept = cp932Table();
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        if (!kept.contains(utf8::decode(text, i)) || ++count > MaxFieldCharacters)
            return false;  // a malformed byte, or a character beyond the Basic Multilingual Plane, is never kept
    }
    return true;
}

std::string firstCharacterNotKept(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        if (!cp932Keeps(utf8::decode(text, i)))
            return std::string(text.substr(start, i - start));
    }
    return {};
}

}  // namespace harmona
