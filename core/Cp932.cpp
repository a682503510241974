#include "Cp932.h"

#include <array>
#include <bitset>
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

    // Converts the whole input into `out` (replacing its content); false on any invalid or
    // unconvertible input. `growth` is the most output bytes one input byte can give.
    bool convert(std::string_view input, std::string& out, size_t growth)
    {
        if (!valid())
            return false;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(input.size() * growth + 4);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        while (inLeft > 0) {
            if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
                continue;
            if (errno != E2BIG)
                return false;  // EILSEQ or EINVAL: a character that cannot be converted, or a cut sequence
            const size_t used = static_cast<size_t>(outPtr - out.data());
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
        }
        if (iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return false;
        out.resize(static_cast<size_t>(outPtr - out.data()));
        return true;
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
    iconv_t m_cd;
};

Converter& encoder()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

Converter& decoder()
{
    thread_local Converter c("UTF-8", "CP932");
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

// Every character some CP932 byte sequence reads as. A character the file keeps is exactly one of these:
// writing it gives bytes that read back as itself (checked over all of them by a test).
class KeptCharacters {
public:
    KeptCharacters()
    {
        Converter toUtf8("UTF-8", "CP932");
        std::string out;
        std::string bytes;
        for (int b = 0; b < 0x100; ++b)
            addAll(toUtf8, std::string(1, static_cast<char>(b)), out);
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead > 0x9F && lead < 0xE0)
                continue;
            bytes.clear();
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                bytes += static_cast<char>(lead);
                bytes += static_cast<char>(trail);
            }
            // A row at a time; an invalid pair is stepped over and the rest of the row converted on.
            std::string_view rest(bytes);
            while (!rest.empty()) {
                const size_t used = toUtf8.convertSome(rest, out);
                addAll(toUtf8, {}, out);
                rest.remove_prefix(used);
                if (!rest.empty())
                    rest.remove_prefix(std::min<size_t>(2, rest.size()));
            }
        }
    }
    bool contains(char32_t c) const { return c < 0x10000 && m_bits.test(c); }

private:
    void addAll(Converter& toUtf8, std::string_view bytes, std::string& out)
    {
        if (!bytes.empty() && !toUtf8.convert(bytes, out, 3))
            return;
        for (size_t i = 0; i < out.size();) {
            const char32_t c = nextCharacter(out, i);
            if (c < 0x10000)
                m_bits.set(c);
        }
    }
    std::bitset<0x10000> m_bits;
};

const KeptCharacters& keptCharacters()
{
    static const KeptCharacters kept;
    return kept;
}

}  // namespace

std::optional<std::string> toCp932(std::string_view utf8)
{
    std::string out;
    if (!encoder().convert(utf8, out, 1))
        return std::nullopt;
    return out;
}

std::optional<std::string> fromCp932(std::string_view bytes)
{
    std::string out;
    if (!decoder().convert(bytes, out, 3))
        return std::nullopt;
    return out;
}

bool cp932Keeps(char32_t c)
{
    return !isRefusedControl(c) && keptCharacters().contains(c);
}

char32_t boxCharacterFor(char32_t c)
{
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
    size_t count = 0;
    for (size_t i = 0; i < utf8.size();) {
        if (!cp932Keeps(nextCharacter(utf8, i)) || ++count > MaxFieldCharacters)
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
