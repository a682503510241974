#include "Cp932.h"

#include <array>
#include <cstring>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <vector>

namespace harmona {
namespace {

// One iconv descriptor kept for the whole run and reset before each use: opening a descriptor costs
// far more than converting a field.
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

    // Converts the whole input into the converter's own buffer; a view of the result, valid until the
    // next conversion, or nullopt on any invalid or unconvertible input. `growth` is the most output
    // bytes one input byte can give. The buffer is kept, so a conversion writes no byte twice.
    std::optional<std::string_view> convert(std::string_view input, size_t growth)
    {
        if (!valid())
            return std::nullopt;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        reserve(input.size() * growth + 4);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* outPtr = m_buffer.get();
        size_t outLeft = m_capacity;
        while (inLeft > 0) {
            if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
                continue;
            if (errno != E2BIG)
                return std::nullopt;  // EILSEQ or EINVAL: a character that cannot be converted, or a cut sequence
            const size_t used = static_cast<size_t>(outPtr - m_buffer.get());
            reserve(m_capacity * 2, used);
            outPtr = m_buffer.get() + used;
            outLeft = m_capacity - used;
        }
        if (iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        return std::string_view(m_buffer.get(), static_cast<size_t>(outPtr - m_buffer.get()));
    }

    // Converts as much as it can, stopping at the first unconvertible sequence: the number of input bytes
    // used up. Used only to build the table of kept characters.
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
    void reserve(size_t size, size_t keep = 0)
    {
        if (size <= m_capacity)
            return;
        auto grown = std::make_unique<char[]>(size);
        if (keep > 0)
            std::memcpy(grown.get(), m_buffer.get(), keep);
        m_buffer = std::move(grown);
        m_capacity = size;
    }

    iconv_t m_cd;
    std::unique_ptr<char[]> m_buffer;
    size_t m_capacity = 0;
};

Converter& encoder()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

// Decodes one UTF-8 character at `i`; U+FFFF-plus-one for a malformed byte, which nothing keeps.
constexpr char32_t Malformed = 0x110000;
char32_t nextCharacter(std::string_view s, size_t& i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return Malformed;
    }
    char32_t c = len == 1 ? lead : lead & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return Malformed;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += len;
    return c;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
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
        m_single.fill(None);
        m_double.fill(None);
        Converter toUtf8("UTF-8", "CP932");
        for (int b = 0; b < 0x100; ++b) {
            const char byte = static_cast<char>(b);
            if (const auto text = toUtf8.convert(std::string_view(&byte, 1), 3))
                m_single[b] = only(*text);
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
                    const char32_t c = nextCharacter(out, at);
                    m_double[doubleIndex(static_cast<unsigned char>(rest[pair]), static_cast<unsigned char>(rest[pair + 1]))] =
                        c < 0x10000 ? static_cast<char16_t>(c) : None;
                }
                rest.remove_prefix(std::min(used + 2, rest.size()));
            }
        }
        for (char16_t c : m_single)
            keep(c);
        for (char16_t c : m_double)
            keep(c);
        for (size_t i = 0; i < m_single.size(); ++i)
            m_single8[i] = packed(m_single[i]);
        for (size_t i = 0; i < m_double.size(); ++i)
            m_double8[i] = packed(m_double[i]);
    }

    static bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

    // Every kept character: one some sequence reads as, and not a control character no box shows.
    bool contains(char32_t c) const { return c < 0x10000 && ((m_kept[c >> 6] >> (c & 63)) & 1) != 0; }

    // CP932 bytes to UTF-8 appended at `out`, which has room for three bytes a byte; the end of what was
    // written, or nullptr when the bytes are not valid CP932 (or, for fields, hold a control character no
    // box shows, but for `join`).
    // `out` needs room for three bytes a byte and one more: each character is stored as four bytes, of
    // which the next character's store overwrites what is not its own.
    char* decode(std::string_view bytes, char* out) const { return decode(bytes, out, m_single8); }
    char* decodeFields(std::string_view bytes, char join, char* out) const
    {
        thread_local std::array<std::uint32_t, 256> single{};
        thread_local char singleJoin = -1;
        if (singleJoin != join) {
            single = m_single8;
            for (int b = 0; b < 0x100; ++b) {
                if (b != static_cast<unsigned char>(join) && isRefusedControl(static_cast<char32_t>(b)))
                    single[b] = 0;
            }
            singleJoin = join;
        }
        return decode(bytes, out, single);
    }

private:
    char* decode(std::string_view bytes, char* out, const std::array<std::uint32_t, 256>& singleBytes) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* end = p + bytes.size();
        while (p < end) {
            std::uint32_t utf8 = singleBytes[*p];
            if (utf8 != 0) {
                ++p;
            } else if (isLead(*p) && end - p >= 2 && (utf8 = m_double8[doubleIndex(p[0], p[1])]) != 0) {
                p += 2;
            } else {
                return nullptr;
            }
            std::memcpy(out, &utf8, 4);
            out += lengthOf(utf8);
        }
        return out;
    }

    // A character's UTF-8 bytes, in the order they are written, and their count in the fourth byte; all
    // zero for no character. Read and written as one four-byte word, in memory order.
    static std::uint32_t packed(char16_t c)
    {
        if (c == None)
            return 0;
        std::string bytes;
        appendUtf8(bytes, c);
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

    static size_t doubleIndex(unsigned char lead, unsigned char trail)
    {
        return static_cast<size_t>(lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 0x1F) * 256 + trail;
    }
    static char16_t only(std::string_view text)
    {
        size_t at = 0;
        const char32_t c = text.empty() ? Malformed : nextCharacter(text, at);
        return at == text.size() && c < 0x10000 ? static_cast<char16_t>(c) : None;
    }
    void keep(char16_t c)
    {
        if (c != None && !isRefusedControl(c))
            m_kept[c >> 6] |= std::uint64_t{1} << (c & 63);
    }

    std::array<char16_t, 256> m_single{};
    std::array<char16_t, 60 * 256> m_double{};
    std::array<std::uint32_t, 256> m_single8{};
    std::array<std::uint32_t, 60 * 256> m_double8{};
    std::array<std::uint64_t, 0x10000 / 64> m_kept{};
};

const Cp932Table& cp932Table()
{
    static const Cp932Table table;
    return table;
}

// The decoder's output buffer, kept for the thread so that a conversion writes no byte twice.
struct DecodeBuffer {
    std::unique_ptr<char[]> data;
    size_t capacity = 0;
};

}  // namespace

std::optional<std::string> toCp932(std::string_view utf8)
{
    const auto out = encoder().convert(utf8, 1);
    if (!out)
        return std::nullopt;
    return std::string(*out);
}

std::optional<std::string> fromCp932(std::string_view bytes)
{
    const auto out = fromCp932View(bytes);
    if (!out)
        return std::nullopt;
    return std::string(*out);
}

namespace {

template <typename Decode>
std::optional<std::string_view> decodeIntoBuffer(std::string_view bytes, Decode decode)
{
    thread_local DecodeBuffer buffer;
    const size_t needed = bytes.size() * 3 + 4;
    if (buffer.capacity < needed) {
        buffer.data = std::make_unique<char[]>(needed);
        buffer.capacity = needed;
    }
    const char* end = decode(buffer.data.get());
    if (!end)
        return std::nullopt;
    return std::string_view(buffer.data.get(), static_cast<size_t>(end - buffer.data.get()));
}

}  // namespace

std::optional<std::string_view> fromCp932View(std::string_view bytes)
{
    return decodeIntoBuffer(bytes, [&](char* out) { return cp932Table().decode(bytes, out); });
}

std::optional<std::string_view> fieldsFromCp932View(std::string_view bytes, char join)
{
    return decodeIntoBuffer(bytes, [&](char* out) { return cp932Table().decodeFields(bytes, join, out); });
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

std::optional<std::string> textForBox(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t count = 0;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = boxCharacterFor(nextCharacter(utf8, i));
        if (c == 0 || ++count > MaxFieldCharacters)
            return std::nullopt;
        appendUtf8(out, c);
    }
    return out;
}

bool isStorableText(std::string_view utf8)
{
    // Run for every field of every save: decoded in line, one table look-up a character.
    const Cp932Table& kept = cp932Table();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    size_t count = 0;
    while (p < end) {
        char32_t c = *p;
        if (c < 0x80) {
            ++p;
        } else if ((c & 0xE0) == 0xC0 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            c = ((c & 0x1F) << 6) | (p[1] & 0x3F);
            p += 2;
        } else if ((c & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            c = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            p += 3;
        } else {
            return false;  // beyond the Basic Multilingual Plane, where Shift_JIS has nothing, or not UTF-8
        }
        if (!kept.contains(c) || ++count > MaxFieldCharacters)
            return false;
    }
    return true;
}

std::string firstCharacterNotKept(std::string_view utf8)
{
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        if (!cp932Keeps(nextCharacter(utf8, i)))
            return std::string(utf8.substr(start, i - start));
    }
    return {};
}

std::string utf8Character(char32_t c)
{
    std::string s;
    appendUtf8(s, c);
    return s;
}

std::size_t characterCount(std::string_view utf8)
{
    size_t count = 0;
    for (size_t i = 0; i < utf8.size();) {
        nextCharacter(utf8, i);
        ++count;
    }
    return count;
}

}  // namespace harmona
