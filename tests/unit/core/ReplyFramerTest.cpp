#include "core/ReplyFramer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vh {
namespace {

using Messages = std::vector<std::string>;

Messages texts(const std::vector<ReplyText>& messages) {
    Messages out;
    for (const auto& m : messages) out.emplace_back(m.view());
    return out;
}

// Frames each read in turn, as one connection would, and collects what
// comes out.
Messages frameReads(ReplyFramer& framer, const std::vector<std::string>& reads, bool mayBeCut) {
    std::vector<ReplyText> out;
    for (const auto& read : reads) {
        for (auto t : ReplyFramer::splitTransmissions(read)) {
            EXPECT_TRUE(framer.frame(t, mayBeCut, out));
        }
    }
    return texts(out);
}

// The same, each read written into the room the framer offers, as the
// world connection's socket does.
Messages frameReadsInRoom(ReplyFramer& framer, const std::vector<std::string>& reads) {
    std::vector<ReplyText> out;
    for (const auto& read : reads) {
        const std::span<char> room = framer.readRoom();
        EXPECT_GE(room.size(), read.size());
        std::copy(read.begin(), read.end(), room.begin());
        EXPECT_TRUE(framer.isInReadRoom(std::string_view(room.data(), read.size())));
        EXPECT_TRUE(framer.frameRead(read.size(), out));
    }
    return texts(out);
}

std::string x(size_t count) {
    return std::string(count, 'x');
}

TEST(ReplyFramer, ReadsOfTheWorldConnection) {
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        Messages expected;
        std::string tail;
    };
    const Case cases[] = {
        {"whole messages", {"a@#@b@#@"}, {"a", "b"}, ""},
        {"a cut message is completed by the next read", {"a@#@b", "c@#@"}, {"a", "bc"}, ""},
        {"separator split after its first character", {"a@", "#@b@#@"}, {"a", "b"}, ""},
        {"separator split after its second character", {"a@#", "@b@#@"}, {"a", "b"}, ""},
        {"separator split over three reads", {"a@", "#", "@"}, {"a"}, ""},
        {"a message over many reads", {"x", "y", "z", "@#@"}, {"xyz"}, ""},
        {"unfinished message stays carried", {"a@#@part"}, {"a"}, "part"},
        {"empty arrival hands nothing on", {""}, {}, ""},
        {"only a carried tail hands nothing on", {"tail", ""}, {}, "tail"},
        {"empty pieces are skipped", {"@#@@#@a@#@@#@"}, {"a"}, ""},
        {"two transmissions in one arrival",
         {std::string("a@#@b@#@\0c@#@\0", 14)},
         {"a", "b", "c"},
         ""},
        {"a zero byte does not end a cut message", {std::string("ab\0cd@#@", 8)}, {"abcd"}, ""},
        {"a letter split over two reads survives",
         {"n=J\xC3", "\xBAlia@#@"},
         {"n=J\xC3\xBAlia"},
         ""},
        {"a '#' without an '@' on both sides is text",
         {"a#b@#c#@d@", "#", "@x#", "@#@"},
         {"a#b@#c#@d", "x#"},
         ""},
        {"a letter split at the end of a cut message",
         {"x\xE2\x82", "\xAC@#@"},
         {"x\xE2\x82\xAC"},
         ""},
        // Long enough to be checked a block at a time.
        {"zero bytes inside long reads",
         {x(150) + std::string("a\0b@#@\0\0c", 10) + x(140), x(100) + std::string("\0", 1) + x(99)},
         {x(150) + "ab"},
         "c" + x(339)},
        {"invalid bytes and a letter cut between long reads",
         {x(150) + "\xFF\xC3" + x(148), x(97) + "\xF0\x9F\x8E", '\xB2' + x(89) + "@#@"},
         {x(150) + "\xEF\xBF\xBD\xEF\xBF\xBD" + x(245) + "\xF0\x9F\x8E\xB2" + x(89)},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyFramer framer;
        EXPECT_EQ(frameReads(framer, c.reads, true), c.expected);
        EXPECT_EQ(framer.carriedTail(), c.tail);
        ReplyFramer roomed;
        EXPECT_EQ(frameReadsInRoom(roomed, c.reads), c.expected);
        EXPECT_EQ(roomed.carriedTail(), c.tail);
    }
}

// A long reply read into the room in two reads, cut at every byte: inside a
// two-byte and a three-byte letter, at a lead the cut leaves without its
// continuation, at an invalid byte, inside the separator, across the end
// of a block of plain ASCII. Each cut gives what one read gives.
TEST(ReplyFramer, TwoReadsCutAnywhereGiveWhatOneReadGives) {
    const std::string wire = x(130) + "\xC3\xA9" + x(61) + "\xC3" + x(64) + "\xE2\x82\xAC" + x(70) +
                             "\xFF" + x(66) + "@#@" + x(80) + "#@" + x(47) + "@#@";
    ReplyFramer whole;
    const Messages expected = frameReadsInRoom(whole, {wire});
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(expected[0], x(130) + "\xC3\xA9" + x(61) + "\xEF\xBF\xBD" + x(64) + "\xE2\x82\xAC" +
                               x(70) + "\xEF\xBF\xBD" + x(66));
    for (size_t cut = 0; cut <= wire.size(); ++cut) {
        SCOPED_TRACE(cut);
        ReplyFramer framer;
        EXPECT_EQ(frameReadsInRoom(framer, {wire.substr(0, cut), wire.substr(cut)}), expected);
        EXPECT_EQ(framer.carriedTail(), "");
    }
}

// Invalid bytes, a '#' that opens no separator, then two zero bytes between
// the two halves of a broken letter: a read drops its zero bytes even where
// the text stops being valid long before them, wherever the stream is cut.
TEST(ReplyFramer, ZeroBytesPastInvalidTextAreDroppedWhereverAReadEnds) {
    const std::string stream =
        std::string(43, '\xFF') + "@#B" + std::string(18, '\xFF') + std::string("\xE3\0\0\xE3", 4);
    auto replaced = [](size_t count) {
        std::string out;
        for (size_t i = 0; i < count; ++i) out += "\xEF\xBF\xBD";
        return out;
    };
    // The first broken letter is replaced; the second waits for its rest,
    // which the separator then breaks too.
    const std::string tail = replaced(43) + "@#B" + replaced(19);
    const Messages message{tail + replaced(1)};
    for (size_t cut = 1; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::vector<std::string> reads{stream.substr(0, cut)};
        if (cut < stream.size()) reads.push_back(stream.substr(cut));
        ReplyFramer pieced;
        EXPECT_EQ(frameReads(pieced, reads, true), Messages{});
        EXPECT_EQ(pieced.carriedTail(), tail);
        EXPECT_EQ(frameReads(pieced, {"@#@"}, true), message);
        ReplyFramer roomed;
        EXPECT_EQ(frameReadsInRoom(roomed, reads), Messages{});
        EXPECT_EQ(roomed.carriedTail(), tail);
        EXPECT_EQ(frameReadsInRoom(roomed, {"@#@"}), message);
    }
}

TEST(ReplyFramer, WithoutCarryOverTheLastPieceIsAMessage) {
    // The account server and the read that brings the session id.
    ReplyFramer framer;
    EXPECT_EQ(frameReads(framer, {"sid@#@a@#@b", "c"}, false), (Messages{"sid", "a", "b", "c"}));
    EXPECT_EQ(framer.carriedTail(), "");
}

TEST(ReplyFramer, CarriedMessageBeyondTheCapFailsAndKeepsNothing) {
    ReplyFramer framer(8);
    std::vector<ReplyText> out;
    EXPECT_TRUE(framer.frame("done@#@12345678", true, out));  // exactly the cap
    EXPECT_EQ(framer.carriedTail(), "12345678");
    EXPECT_FALSE(framer.frame("9", true, out));
    EXPECT_EQ(framer.carriedTail(), "");
    EXPECT_EQ(texts(out), Messages{"done"});
    // A message that ends within the same read is not capped.
    EXPECT_TRUE(framer.frame("a-much-longer-message@#@", true, out));
    EXPECT_EQ(out.back().view(), "a-much-longer-message");
}

TEST(ReplyFramer, ResetStartsEmpty) {
    ReplyFramer framer;
    std::vector<ReplyText> out;
    framer.frame("old-tail\xC3", true, out);
    framer.reset();
    framer.frame("new@#@", true, out);
    EXPECT_EQ(texts(out), Messages{"new"});
}

// Messages are handed on as views of the text they were cut from: each
// outlives the framer and every later read, and none was copied apart from
// the others of its read.
TEST(ReplyFramer, MessagesShareTheirReadAndOutliveTheFramer) {
    std::vector<ReplyText> out;
    {
        ReplyFramer framer;
        EXPECT_TRUE(framer.frame("a@#@bb@#@cc", true, out));
        EXPECT_TRUE(framer.frame("c@#@", true, out));
        framer.reset();
    }
    ASSERT_EQ(texts(out), (Messages{"a", "bb", "ccc"}));
    EXPECT_TRUE(out[0].sharesBufferWith(out[1]));
    EXPECT_FALSE(out[1].sharesBufferWith(out[2]));
}

// A long reply's pages are used again for the next one only when nothing
// reads the first any more: a package kept from it keeps its text.
TEST(ReplyFramer, LongRepliesAfterOneAnotherKeepWhatIsStillRead) {
    auto reply = [](char fill) {
        std::string text = "col,cards.list,0,0,0,0,400@@@";
        for (int i = 0; i < 400; ++i) text += "1,2,3,4,5,6,\"" + std::string(500, fill) + "\"@@@";
        return text;
    };
    ReplyFramer framer;
    std::vector<ReplyText> kept;
    for (char fill : {'a', 'b', 'c', 'd'}) {
        const std::string text = reply(fill);
        std::vector<ReplyText> out;
        const std::string wire = text + "@#@";
        for (size_t pos = 0; pos < wire.size();) {
            const std::span<char> room = framer.readRoom();
            const size_t length = std::min(room.size(), wire.size() - pos);
            std::copy_n(wire.begin() + static_cast<std::ptrdiff_t>(pos), length, room.begin());
            ASSERT_TRUE(framer.frameRead(length, out));
            pos += length;
        }
        ASSERT_EQ(texts(out), Messages{text});
        // Every other reply is kept, the rest dropped at once.
        if (fill == 'a' || fill == 'c') kept.push_back(out[0]);
    }
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].view(), reply('a'));
    EXPECT_EQ(kept[1].view(), reply('c'));
}

// A long collection arrives in many reads; the framer sizes its buffer from
// the rows that came first, and a header that states far too many rows
// must neither break the message nor reach past the cap.
TEST(ReplyFramer, LongCollectionOverManyReadsComesOutWhole) {
    for (const char* total : {"2000", "2147483647", "3"}) {
        SCOPED_TRACE(total);
        std::string text = std::string("col,cards.list,0,0,0,0,") + total + "@@@";
        for (int i = 0; i < 2000; ++i) {
            text += "1,2,3,4,5,6,\"C" + std::to_string(i) + "\",\"Drag\xC3\xB3n\",\"" +
                    std::string(static_cast<size_t>(40 + i % 50), 'x') + "\"@@@";
        }
        const std::string wire = text + "@#@";
        std::vector<std::string> reads;
        for (size_t pos = 0; pos < wire.size(); pos += 997) reads.push_back(wire.substr(pos, 997));
        ReplyFramer framer(wire.size());
        EXPECT_EQ(frameReads(framer, reads, true), Messages{text});
        EXPECT_EQ(framer.carriedTail(), "");
    }
}

}  // namespace
}  // namespace vh
