#include "Cp932.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace harmona {
namespace {

// One conversion through a fresh iconv descriptor; nullopt on any invalid or unconvertible input.
std::optional<std::string> convert(const char* to, const char* from, std::string_view input)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    out.resize(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                const size_t used = static_cast<size_t>(outPtr - out.data());
                out.resize(out.size() * 2);
                outPtr = out.data() + used;
                outLeft = out.size() - used;
                continue;
            }
            ok = false;  // EILSEQ or EINVAL: a character that cannot be converted, or a cut sequence
            break;
        }
    }
    if (ok && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
        ok = false;
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.resize(static_cast<size_t>(outPtr - out.data()));
    return out;
}

size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::optional<std::string> toCp932(std::string_view utf8)
{
    return convert("CP932", "UTF-8", utf8);
}

std::optional<std::string> fromCp932(std::string_view bytes)
{
    return convert("UTF-8", "CP932", bytes);
}

bool fitsCp932(std::string_view utf8)
{
    return toCp932(utf8).has_value();
}

std::string firstCharacterOutsideCp932(std::string_view utf8)
{
    if (fitsCp932(utf8))
        return {};
    for (size_t i = 0; i < utf8.size();) {
        const size_t len = std::min(utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view ch = utf8.substr(i, len);
        if (!fitsCp932(ch))
            return std::string(ch);
        i += len;
    }
    return {};
}

}  // namespace harmona
