/*
 * Checks the UTF-8 reader and writer the program's text is built on. decode reads one character at
 * a given offset and moves the offset past it. encode writes a character's bytes back. count
 * counts characters the way decode steps through them. Well-formed input must come back through
 * encode byte for byte; anything else must give Malformed.
 */
#include "core/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace harmona;

// Every well-formed character reads as itself; every other sequence gives Malformed and moves one byte,
// so a reader never skips what follows a bad byte.
TEST(Utf8, DecodesWellFormedCharactersAndOneByteOfAnythingElse)
{
    // One input: the bytes, the character decode should give (Malformed for a bad sequence), and
    // how far the offset should move.
    struct Case {
        const char* name;
        std::string bytes;
        char32_t character;
        size_t length;
    };
    const Case cases[] = {
        {"ascii", "A", U'A', 1},
        {"two_bytes", "\xC3\xA9", U'\u00E9', 2},
        {"three_bytes_kana", "\xE3\x83\x8F", U'\u30CF', 3},
        {"three_bytes_after_e0", "\xE0\xA4\x85", U'\u0905', 3},
        {"last_before_surrogates", "\xED\x9F\xBF", U'\uD7FF', 3},
        {"four_bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"largest", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
        {"overlong_two", "\xC0\x80", utf8::Malformed, 1},
        {"overlong_three", "\xE0\x80\x80", utf8::Malformed, 1},
        {"overlong_four", "\xF0\x80\x80\x80", utf8::Malformed, 1},
        {"surrogate", "\xED\xA0\x80", utf8::Malformed, 1},
        {"past_the_last", "\xF4\x90\x80\x80", utf8::Malformed, 1},
        {"stray_continuation", "\x80", utf8::Malformed, 1},
        {"cut_three", "\xE3\x83", utf8::Malformed, 1},
        {"broken_three", "\xE3\x83" "A", utf8::Malformed, 1},
        {"five_byte_lead", "\xF8\x88\x80\x80\x80", utf8::Malformed, 1},
    };
    for (const auto& c : cases) {
        // decode starts at the offset held in at and moves it on, so after the call at is the
        // number of bytes read. That must be exactly one for every malformed case.
        size_t at = 0;
        EXPECT_EQ(utf8::decode(c.bytes, at), c.character) << c.name;
        EXPECT_EQ(at, c.length) << c.name;
        // A Malformed result has no bytes to write back, so only well-formed cases check encode.
        // Matching the input also shows encode never picks an overlong form.
        if (c.character != utf8::Malformed) {
            EXPECT_EQ(utf8::encode(c.character), c.bytes) << c.name;
        }
    }
    EXPECT_EQ(utf8::count("ハル\xE3\x83" "A"), 5u);  // two characters, two bad bytes, one letter
}
