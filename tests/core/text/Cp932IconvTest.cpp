// The program's Shift_JIS tables against glibc's CP932 converter, which the Linux program always used and
// whose files the Windows program must write byte for byte. Only where there is glibc.
#include "core/text/Cp932.h"
#include "core/text/Utf8.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <string>

using namespace harmona;

namespace {

// One conversion through glibc, the whole input or nothing.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(m_cd); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> operator()(const std::string& input)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out(16, '\0');
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char* o = out.data();
        size_t outLeft = out.size();
        if (iconv(m_cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1) ||
            iconv(m_cd, nullptr, nullptr, &o, &outLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_cd;
};

}  // namespace

// The decoder reads every byte and byte pair exactly as glibc's CP932 converter does.
TEST(Cp932, DecodesEverySequenceAsIconvDoes)
{
    Iconv viaIconv("UTF-8", "CP932");
    ASSERT_TRUE(viaIconv.valid());
    int differences = 0;
    for (int first = 0; first < 0x100; ++first) {
        const std::string one(1, static_cast<char>(first));
        differences += fromCp932(one) != viaIconv(one);
        for (int second = 0; second < 0x100; ++second) {
            const std::string two{static_cast<char>(first), static_cast<char>(second)};
            const bool same = fromCp932(two) == viaIconv(two);
            EXPECT_TRUE(same) << std::hex << first << ' ' << second;
            differences += !same;
            if (differences > 10)
                FAIL();
        }
    }
}

// The encoder writes every character of the Basic Multilingual Plane as glibc's converter does (the
// nine one-way characters and the IBM extensions' choice of bytes among them), refuses what it refuses,
// and refuses what is not UTF-8 and what lies beyond the plane.
TEST(Cp932, EncodesEveryCharacterAsIconvDoes)
{
    Iconv viaIconv("CP932", "UTF-8");
    ASSERT_TRUE(viaIconv.valid());
    int differences = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string text = utf8::encode(c);
        const bool same = toCp932(text) == viaIconv(text);
        EXPECT_TRUE(same) << "U+" << std::hex << static_cast<unsigned>(c);
        differences += !same;
        if (differences > 10)
            FAIL();
    }
    for (const std::string text : {"\xED\xA0\x80", "\xC0\xAF", "\x80", "\xE3\x81", "😀", "a\xFF"}) {
        EXPECT_EQ(viaIconv(text), std::nullopt);
        EXPECT_EQ(toCp932(text), std::nullopt);
    }
}
