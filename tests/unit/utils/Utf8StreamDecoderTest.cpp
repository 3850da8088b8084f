#include "utils/Utf8StreamDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vh {
namespace {

std::string decodeInPieces(const std::vector<std::string>& pieces) {
    Utf8StreamDecoder decoder;
    std::string out;
    for (const auto& p : pieces) decoder.decode(p, out);
    return out;
}

TEST(Utf8StreamDecoder, LetterSplitBetweenPiecesComesOutWhole) {
    // "Jú" (2 bytes), the euro sign (3 bytes) and an emoji (4 bytes), cut
    // after every possible byte.
    const std::string text = "J\xC3\xBA \xE2\x82\xAC \xF0\x9F\x82\xA1!";
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        Utf8StreamDecoder decoder;
        std::string out;
        decoder.decode(text.substr(0, cut), out);
        EXPECT_LE(decoder.heldBack(), 3u);
        decoder.decode(text.substr(cut), out);
        EXPECT_EQ(out, text);
        EXPECT_EQ(decoder.heldBack(), 0u);
    }
}

TEST(Utf8StreamDecoder, InvalidBytesBecomeReplacementsWhateverTheCut) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         "a" + R + "b"},
        {"\xC3(", R + "("},                   // lead without its continuation
        {"\xE2\x82(", R + "("},               // one replacement for the maximal subpart
        {"\xC0\xAF", R + R},                  // overlong form
        {"\xED\xA0\x80", R + R + R},          // surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},  // beyond U+10FFFF
        {"\x80\x80", R + R},                  // stray continuations
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\xE2\x82\xC3\xA9", R + "\xC3\xA9"},  // the byte that breaks a letter starts the next
        {std::string(70, 'a') + "\xFF" + std::string(70, 'b') + "\xC3\xA9",
         std::string(70, 'a') + R + std::string(70, 'b') + "\xC3\xA9"},  // inside long ASCII runs
        // Two-byte letters are checked 64 bytes at a time: a letter across
        // the end of a block, a lead that ends a block without its
        // continuation, and other letters or strays among two-byte ones.
        {std::string(63, 'a') + "\xC3\xA9" + std::string(70, 'b'),
         std::string(63, 'a') + "\xC3\xA9" + std::string(70, 'b')},
        {std::string(63, 'a') + "\xC3" + std::string(70, 'b'),
         std::string(63, 'a') + R + std::string(70, 'b')},
        {std::string(63, 'a') + "\xC3" + "b\xC3\xA9" + std::string(70, 'c'),
         std::string(63, 'a') + R + "b\xC3\xA9" + std::string(70, 'c')},
        {"\xC3\xA9\xE2\x82\xAC\xC3\xB1" + std::string(70, 'a'),
         "\xC3\xA9\xE2\x82\xAC\xC3\xB1" + std::string(70, 'a')},
        {"\xC3\xA9\x80\xC3" + std::string(70, 'a'), "\xC3\xA9" + R + R + std::string(70, 'a')},
        {"\xC1\xBF\xC2\x80" + std::string(70, 'a'), R + R + "\xC2\x80" + std::string(70, 'a')},
    };
    for (const auto& c : cases) {
        for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "case " << &c - cases << " cut " << cut);
            EXPECT_EQ(decodeInPieces({c.bytes.substr(0, cut), c.bytes.substr(cut)}), c.expected);
        }
    }
}

TEST(Utf8StreamDecoder, TellsNoLaterPlaceThanTheFirstWatchedByteOfEachPiece) {
    // A '#' early, late (in the last bytes, fewer than a block), after
    // accented letters, after a replacement and after a letter cut between
    // pieces, and none at all.
    const std::string texts[] = {
        '#' + std::string(200, 'a'),
        std::string(200, 'a') + "#b",
        std::string(100, 'a') + "\xC3\xA9\xC3\xB1" + std::string(90, 'b') + "#" +
            std::string(80, 'c'),
        std::string(70, 'a') + "\xFF\xE2\x82(" + std::string(70, 'b') + "#" + std::string(70, 'c'),
        std::string(63, 'a') + "\xE2\x82\xAC" + "#" + std::string(130, 'b'),
        std::string(300, 'a') + "\xC3\xA9",
    };
    for (const auto& text : texts) {
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "text " << &text - texts << " cut " << cut);
            Utf8StreamDecoder decoder;
            std::string out;
            for (std::string_view piece :
                 {std::string_view(text).substr(0, cut), std::string_view(text).substr(cut)}) {
                const size_t start = out.size();
                const size_t told = decoder.decode(piece, out, '#');
                // Never past the first one written, nor npos when one was.
                EXPECT_GE(told, start);
                EXPECT_LE(told, out.find('#', start));
            }
            EXPECT_EQ(out, decodeInPieces({text}));
        }
    }
}

TEST(Utf8StreamDecoder, WholeTextTellsNoLaterPlaceThanItsFirstWatchedAndZeroByte) {
    // Long enough that blocks are told many at a time, so a rare byte in
    // any block of a batch, not only its first, must be told; over plain
    // ASCII and over text dense with two-byte letters. Whole blocks only:
    // the last bytes, fewer than a block, are not looked at for them.
    const std::string fillers[] = {std::string(17 * 64, 'a'), [] {
                                       std::string dense;
                                       while (dense.size() < 17 * 64) dense += "ab\xC3\xA9";
                                       return dense;
                                   }()};
    for (const auto& filler : fillers) {
        const auto none = Utf8StreamDecoder::wholeText(filler, '#');
        EXPECT_EQ(none.length, filler.size());
        EXPECT_EQ(none.watchedFrom, std::string::npos);
        EXPECT_EQ(none.zeroFrom, std::string::npos);
        for (size_t at = 0; at < filler.size(); ++at) {
            if (static_cast<unsigned char>(filler[at]) >= 0x80) continue;
            SCOPED_TRACE(testing::Message() << "filler " << &filler - fillers << " at " << at);
            for (const char rare : {'#', '\0'}) {
                std::string text = filler;
                text[at] = rare;
                const auto run = Utf8StreamDecoder::wholeText(text, '#');
                EXPECT_EQ(run.length, text.size());
                EXPECT_LE(rare == '#' ? run.watchedFrom : run.zeroFrom, at);
                EXPECT_EQ(rare == '#' ? run.zeroFrom : run.watchedFrom, std::string::npos);
            }
        }
    }
}

// How far `text` is whole letters, read one letter at a time.
size_t wholeLettersEnd(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return i;
        }
        if (i + length > text.size()) return i;
        for (size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return i;
        }
        i += length;
    }
    return i;
}

TEST(Utf8StreamDecoder, WholeTextStopsWhereTheFirstLetterIsNotWhole) {
    // Blocks are told together in batches of up to eight, so each stopper
    // (and each letter that must not stop the run) stands at every offset
    // of seventeen blocks: inside a batch, across the end of a block and of
    // a batch, and at the very end. Over plain ASCII, over text dense with
    // two-byte letters, and over blocks of each in turn, where a block of
    // plain ASCII (told apart at once) follows one that may end with a lead.
    const std::string fillers[] = {std::string(17 * 64, 'a'),
                                   [] {
                                       std::string dense;
                                       while (dense.size() < 17 * 64) dense += "a\xC3\xA9";
                                       return dense;
                                   }(),
                                   [] {
                                       std::string turns;
                                       for (int block = 0; block < 17; ++block) {
                                           if (block % 2 == 0) {
                                               turns.append(64, 'a');
                                           } else {
                                               for (int k = 0; k < 32; ++k) turns += "\xC3\xA9";
                                           }
                                       }
                                       return turns;
                                   }()};
    const std::string inserts[] = {
        "\xC3\xA9",          // whole two-byte letter
        "\xE2\x82\xAC",      // whole three-byte letter
        "\xF0\x9F\x82\xA1",  // whole four-byte letter
        "\xC3",              // lead without its continuation
        "\x80",              // stray continuation
        "\xC0\xAF",          // overlong form
        "\xFF",              // never in text
        "\xE2\x82",          // three-byte letter cut short
    };
    for (const auto& filler : fillers) {
        for (const auto& insert : inserts) {
            for (size_t at = 0; at <= filler.size(); ++at) {
                SCOPED_TRACE(testing::Message() << "filler " << &filler - fillers << " insert "
                                                << &insert - inserts << " at " << at);
                const std::string text = filler.substr(0, at) + insert + filler.substr(at);
                EXPECT_EQ(Utf8StreamDecoder::wholeText(text, '#').length, wholeLettersEnd(text));
            }
        }
    }
}

TEST(Utf8StreamDecoder, UnfinishedLetterWaitsAndResetForgetsIt) {
    Utf8StreamDecoder decoder;
    std::string out;
    decoder.decode("ok\xE2\x82", out);
    EXPECT_EQ(out, "ok");
    EXPECT_EQ(decoder.heldBack(), 2u);
    decoder.reset();
    decoder.decode("\xAC", out);
    EXPECT_EQ(out, "ok\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vh
