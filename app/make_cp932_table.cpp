// Writes core/text/Cp932Table.inc: what glibc's CP932 converter reads every byte and byte pair as, and
// which bytes it writes for every character, so that the program reads and writes Shift_JIS the same way
// where there is no glibc (the Windows build). Run on Linux after a change of glibc's tables:
//   harmona_make_cp932_table > core/text/Cp932Table.inc
// tests/core/text/Cp932IconvTest.cpp compares the committed table with the converter at every test run.
#include <iconv.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char16_t None = 0xFFFF;

std::optional<std::string> convert(iconv_t cd, const std::string& input)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out(16, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* o = out.data();
    size_t outLeft = out.size();
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1) ||
        iconv(cd, nullptr, nullptr, &o, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// The one character of the Basic Multilingual Plane that `utf8` holds, or None.
char16_t only(const std::optional<std::string>& utf8)
{
    if (!utf8 || utf8->empty())
        return None;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8->data());
    if (utf8->size() == 1 && p[0] < 0x80)
        return p[0];
    if (utf8->size() == 2 && (p[0] & 0xE0) == 0xC0)
        return char16_t((p[0] & 0x1F) << 6 | (p[1] & 0x3F));
    if (utf8->size() == 3 && (p[0] & 0xF0) == 0xE0)
        return char16_t((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
    return None;
}

std::string utf8Of(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

bool isLead(int b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

int main()
{
    iconv_t toUtf8 = iconv_open("UTF-8", "CP932");
    iconv_t toCp932 = iconv_open("CP932", "UTF-8");
    if (toUtf8 == reinterpret_cast<iconv_t>(-1) || toCp932 == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "no CP932 converter here\n");
        return 1;
    }
    std::array<char16_t, 256> single;
    std::vector<std::array<char16_t, 189>> pairs;
    // The bytes a character's first reading comes from: what the table gives the encoder before the
    // exceptions.
    std::vector<unsigned> first(0x10000, 0xFFFF);
    for (int b = 0; b < 0x100; ++b) {
        single[b] = only(convert(toUtf8, std::string(1, char(b))));
        if (single[b] != None && first[single[b]] == 0xFFFF)
            first[single[b]] = unsigned(b);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLead(lead))
            continue;
        std::array<char16_t, 189> row;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char16_t c = only(convert(toUtf8, std::string{char(lead), char(trail)}));
            row[trail - 0x40] = c;
            if (c != None && first[c] == 0xFFFF)
                first[c] = unsigned(lead << 8 | trail);
        }
        pairs.push_back(row);
    }
    struct Exception {
        unsigned c, bytes;
    };
    std::vector<Exception> exceptions;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const auto bytes = convert(toCp932, utf8Of(c));
        unsigned written = 0xFFFF;
        if (bytes && bytes->size() == 1)
            written = static_cast<unsigned char>((*bytes)[0]);
        else if (bytes && bytes->size() == 2)
            written = unsigned(static_cast<unsigned char>((*bytes)[0])) << 8 | static_cast<unsigned char>((*bytes)[1]);
        else if (bytes) {
            std::fprintf(stderr, "U+%04X is written as %zu bytes\n", unsigned(c), bytes->size());
            return 1;
        }
        if (written != first[c])
            exceptions.push_back({unsigned(c), written});
    }

    std::printf("// Made by app/make_cp932_table.cpp from glibc's CP932 converter: do not edit by hand.\n"
                "// tests/core/text/Cp932IconvTest.cpp checks it against the converter.\n\n"
                "// What each single byte reads as (0xFFFF: nothing, a lead byte or a byte with no meaning).\n"
                "inline constexpr char16_t Cp932Single[256] = {");
    for (int b = 0; b < 0x100; ++b)
        std::printf("%s0x%04X,", b % 12 == 0 ? "\n    " : " ", unsigned(single[b]));
    std::printf("\n};\n\n"
                "// What each pair reads as: a row for each lead byte 0x81-0x9F and 0xE0-0xFC, a column for each trail\n"
                "// byte 0x40-0xFC.\n"
                "inline constexpr char16_t Cp932Pairs[60][189] = {");
    for (const auto& row : pairs) {
        std::printf("\n    {");
        for (size_t t = 0; t < row.size(); ++t)
            std::printf("%s0x%04X,", t % 12 == 0 ? "\n        " : " ", unsigned(row[t]));
        std::printf("\n    },");
    }
    std::printf("\n};\n\n"
                "// Where the converter writes a character otherwise than as the first byte or pair (in the order\n"
                "// above) that reads as it, or writes one that nothing reads as: the character and its bytes, a\n"
                "// single byte as 0x00XX, 0xFFFF for none.\n"
                "struct Cp932Written {\n    char16_t character;\n    unsigned short bytes;\n};\n"
                "inline constexpr Cp932Written Cp932WrittenOtherwise[] = {");
    for (size_t i = 0; i < exceptions.size(); ++i)
        std::printf("%s{0x%04X, 0x%04X},", i % 6 == 0 ? "\n    " : " ", exceptions[i].c, exceptions[i].bytes);
    std::printf("\n};\n");
    iconv_close(toUtf8);
    iconv_close(toCp932);
    return 0;
}
