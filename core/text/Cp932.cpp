#include "core/text/Cp932.h"

#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace harmona {
namespace {

// An iconv descriptor, opened once and reset before each use: opening one costs far more than
// converting a field.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or nullopt on any invalid or unconvertible input. `growth` is the most
    // output bytes one input byte can give.
    std::optional<std::string> convert(std::string_view input, size_t growth)
    {
        if (!valid())
            return std::nullopt;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out(input.size() * growth + 4, '\0');
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        while (inLeft > 0) {
            if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
                continue;
            if (errno != E2BIG)
                return std::nullopt;  // EILSEQ or EINVAL: a character that cannot be converted, or a cut sequence
            const size_t used = static_cast<size_t>(outPtr - out.data());
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
        }
        if (iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        out.resize(static_cast<size_t>(outPtr - out.data()));
        return out;
    }

    // Converts as much as it can, stopping at the first unconvertible sequence: the number of input bytes
    // used up. Used only to build the decoding table.
    size_t convertSome(std::string_view input, std::string& out)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(input.size() * 3 + 4);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
        out.resize(static_cast<size_t>(outPtr - out.data()));
        return input.size() - inLeft;
    }

private:
    iconv_t m_cd;
};

// The encoder of the files the program writes. An iconv descriptor keeps state while it converts, so
// each thread that converts has one of its own.
Converter& encoder()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

bool isRefusedControl(char32_t c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// What every CP932 byte and byte pair reads as, taken from glibc's converter once, on first need: the
// decoder of the program's files, one table look-up a character, and the set of characters a file
// keeps. A character the file keeps is exactly one of those some sequence reads as: writing it gives
// bytes that read back as itself (checked over all of them by a test).
class Cp932Table {
public:
    static constexpr char16_t None = 0xFFFF;  // no character: a lead byte, or a sequence with no meaning

    Cp932Table()
    {
        std::array<char16_t, 256> single;
        std::array<char16_t, 60 * 256> pairs;
        single.fill(None);
        pairs.fill(None);
        Converter toUtf8("UTF-8", "CP932");
        for (int b = 0; b < 0x100; ++b) {
            const char byte = static_cast<char>(b);
            if (const auto text = toUtf8.convert(std::string_view(&byte, 1), 3))
                single[b] = only(*text);
        }
        std::string bytes;
        std::string out;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLead(static_cast<unsigned char>(lead)))
                continue;
            bytes.clear();
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                bytes += static_cast<char>(lead);
                bytes += static_cast<char>(trail);
            }
            // A row at a time; a pair with no meaning is stepped over and the rest of the row converted on.
            std::string_view rest(bytes);
            while (!rest.empty()) {
                const size_t used = toUtf8.convertSome(rest, out);
                size_t at = 0;
                for (size_t pair = 0; pair < used; pair += 2) {
                    const char32_t c = utf8::decode(out, at);
                    pairs[pairIndex(static_cast<unsigned char>(rest[pair]), static_cast<unsigned char>(rest[pair + 1]))] =
                        c < 0x10000 ? static_cast<char16_t>(c) : None;
                }
                rest.remove_prefix(std::min(used + 2, rest.size()));
            }
        }
        for (char16_t c : single)
            keep(c);
        for (char16_t c : pairs)
            keep(c);
        for (size_t i = 0; i < single.size(); ++i) {
            m_single[i] = packed(single[i]);
            const bool refused = i != static_cast<unsigned char>(FieldJoin) && isRefusedControl(static_cast<char32_t>(i));
            m_singleInFields[i] = refused ? 0 : m_single[i];
        }
        for (size_t i = 0; i < pairs.size(); ++i)
            m_pairs[i] = packed(pairs[i]);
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
    static char16_t only(std::string_view text)
    {
        size_t at = 0;
        const char32_t c = text.empty() ? utf8::Malformed : utf8::decode(text, at);
        return at == text.size() && c < 0x10000 ? static_cast<char16_t>(c) : None;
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
};

const Cp932Table& cp932Table()
{
    static const Cp932Table table;
    return table;
}

}  // namespace

std::optional<std::string> toCp932(std::string_view text)
{
    // No character grows: one to three UTF-8 bytes become one or two.
    return encoder().convert(text, 1);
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
