/*
 * Runs VHCards on in-memory files and a headless HTTP client and checks which copy of the
 * catalogue it parses, what it downloads and what it leaves on the device. Each copy holds a
 * record with a code of its own, so parsedFrom can tell from the table where the text came from,
 * while downloads turns the requests into short words. Nothing arrives until the rig polls, so
 * tests can stop between two answers or end the catalogue while one is pending. The last tests use
 * such pauses to check that an ended catalogue reports nothing more.
 */
#include <gtest/gtest.h>

#include "CardsFixture.h"

namespace vh {
namespace {

using test::CardsRig;
using test::kBase;
using Text = std::optional<std::string>;

const std::string kDevice = "DEVICE*=*TYPE=3\n";
const std::string kPacked = "PACKED*=*TYPE=3\n";
const std::string kServer = "SERVER*=*TYPE=3\n";
// Has a separator in it, but twice on its only line, and the parser drops such a line. The page
// thus looks a little like a catalogue and still gives no record.
const std::string kErrorPage = "<html><body>Not here*=*</body></html>*=*\n";
// Starts with a sound record, so only its size can cause the refusal: it exceeds the limit by the
// length of kServer.
const std::string kOversized = kServer + std::string(VHCards::kMaxCatalogueBytes, '#');
// One byte over the limit, the smallest version text that must be refused.
const std::string kOversizedVersion(VHCards::kMaxVersionBytes + 1, '3');

// The first code of the parsed table other than "default", or "none".
std::string parsedFrom(const VHCards& cards) {
    // "unparsed" means there is no table yet; "none" means a parse took place and left only the
    // default card.
    if (!cards.cardDefinitions()) return "unparsed";
    for (const auto& [code, card] : *cards.cardDefinitions())
        if (code != "default") return code;
    return "none";
}

// The downloads as "version", "update" (the updater's catalogue) or "plain".
std::string downloads(const test::CardsRig& rig) {
    std::string out;
    for (const auto& url : rig.http.requests()) {
        if (!out.empty()) out += " ";
        // The version's address contains "&updater&" as well, so the file name must be tested
        // first or a version request would be listed as "update".
        if (url.find("cards_version3.txt") != std::string::npos) {
            out += "version";
        } else {
            out += url.find("&updater&") != std::string::npos ? "update" : "plain";
        }
    }
    return out;
}

// One run of the update: the files and answers it starts from, then the downloads, the parsed copy
// and the device files it must end with. An empty optional is an absent file before the run, and
// after it a file that must not exist.
struct UpdateCase {
    const char* name;
    Text deviceVersion, deviceCards, packagedVersion, packagedCards;
    // None: that download fails.
    Text serverVersion, serverCards;
    // The device file whose write fails, if any.
    std::string refuse;
    std::string expectDownloads;
    std::string expectParsed;
    Text expectDeviceVersion, expectDeviceCards;
};

void PrintTo(const UpdateCase& c, std::ostream* os) {
    *os << c.name;
}

class CardsUpdateTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(CardsUpdateTest, ParsesTheRightCopyAndKeepsTheDeviceConsistent) {
    const UpdateCase& c = GetParam();
    CardsRig rig;
    // Writes to the inner store directly, so the refused name does not affect the setup.
    auto put = [&](Folder f, const std::string& name, const Text& text) {
        if (text) rig.files.inner.put(f, name, *text);
    };
    put(Folder::Storage, "cards_version3.txt", c.deviceVersion);
    put(Folder::Storage, "cards3.txt", c.deviceCards);
    put(Folder::App, "config/cards_version3.txt", c.packagedVersion);
    put(Folder::App, "config/cards3.txt", c.packagedCards);
    // With no text, serve makes the address answer with status 500. An empty string is different:
    // it is a successful answer with an empty body.
    rig.serve("cards_version3.txt", c.serverVersion);
    rig.serve("cards3.txt", c.serverCards);
    rig.files.refuseName = c.refuse;

    VHCards cards = rig.make();
    cards.initCards();
    rig.settle();

    EXPECT_EQ(downloads(rig), c.expectDownloads);
    EXPECT_EQ(parsedFrom(cards), c.expectParsed);
    EXPECT_EQ(rig.files.read(Folder::Storage, "cards_version3.txt"), c.expectDeviceVersion);
    EXPECT_EQ(rig.files.read(Folder::Storage, "cards3.txt"), c.expectDeviceCards);
    // The listener hears exactly once that the cards are ready, even when everything failed and
    // only the unknown card is left.
    EXPECT_EQ(rig.listener.ready, 1);
    // The initializer must not hold on to the downloaded text once the run is over.
    EXPECT_FALSE(cards.initializer().cardsDownloaded.has_value());
}

// Stands in the cases below for an absent file or a failed download.
const Text none;

// The last two cases fix the order of writing: the catalogue first, the version only after that
// has succeeded. If the catalogue write fails, the device keeps v1 with its old cards; if the
// version write fails, it has the new cards under v1. Either way the next run sees v1 against v2
// and downloads again. In the reverse order, a failed catalogue write would leave old cards under
// v2 and the update would never be repeated. A plain download stores nothing.
INSTANTIATE_TEST_SUITE_P(
    Runs, CardsUpdateTest,
    ::testing::Values(
        UpdateCase{"first_run_packaged_version_equal", none, none, "v1", kPacked, "v1", kServer, "",
                   "version", "PACKED", none, none},
        UpdateCase{"device_version_line_feed_equal", "v1\n", kDevice, "v0", kPacked, "v1", kServer,
                   "", "version", "DEVICE", "v1\n", kDevice},
        UpdateCase{"offline_without_device_copy", none, none, "v1", kPacked, none, none, "",
                   "version", "PACKED", none, none},
        UpdateCase{"offline_with_device_copy", "v2", kDevice, "v1", kPacked, none, none, "",
                   "version", "DEVICE", "v2", kDevice},
        UpdateCase{"new_version_over_device_copy", "v1", kDevice, "v1", kPacked, "v2", kServer, "",
                   "version update", "SERVER", "v2", kServer},
        UpdateCase{"new_version_over_packaged_copy", none, none, "v1", kPacked, "v2", kServer, "",
                   "version update", "SERVER", "v2", kServer},
        UpdateCase{"no_local_version_plain_download", none, none, none, kPacked, "v1", kServer, "",
                   "version plain", "SERVER", none, none},
        UpdateCase{"nothing_local_version_fails", none, none, none, none, none, kServer, "",
                   "version plain", "SERVER", none, none},
        UpdateCase{"failed_plain_download_uses_packaged", none, none, none, kPacked, "v1", none, "",
                   "version plain", "PACKED", none, none},
        UpdateCase{"everything_fails_leaves_unknown_only", none, none, none, none, none, none, "",
                   "version plain", "none", none, none},
        UpdateCase{"failed_catalogue_keeps_device_copies", "v1", kDevice, none, none, "v2", none,
                   "", "version update", "DEVICE", "v1", kDevice},
        UpdateCase{"empty_catalogue_is_a_failed_download", "v1", kDevice, none, none, "v2", "", "",
                   "version update", "DEVICE", "v1", kDevice},
        // A host's answer that holds no record, or is too large, is
        // a failed download: nothing of it is stored.
        UpdateCase{"error_page_catalogue_is_a_failed_download", "v1", kDevice, none, none, "v2",
                   kErrorPage, "", "version update", "DEVICE", "v1", kDevice},
        UpdateCase{"oversized_catalogue_is_a_failed_download", "v1", kDevice, none, none, "v2",
                   kOversized, "", "version update", "DEVICE", "v1", kDevice},
        UpdateCase{"oversized_version_is_a_failed_download", "v1", kDevice, none, none,
                   kOversizedVersion, kServer, "", "version", "DEVICE", "v1", kDevice},
        UpdateCase{"error_page_plain_download_uses_packaged", none, none, none, kPacked, "v1",
                   kErrorPage, "", "version plain", "PACKED", none, none},
        UpdateCase{"failed_catalogue_write_keeps_old_version", "v1", kDevice, none, none, "v2",
                   kServer, "cards3.txt", "version update", "SERVER", "v1", kDevice},
        UpdateCase{"failed_version_write_downloads_again_later", "v1", kDevice, none, none, "v2",
                   kServer, "cards_version3.txt", "version update", "SERVER", "v1", kServer}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(CardsUpdate, ASecondRunWithTheSameServerVersionFetchesOnlyTheVersion) {
    CardsRig rig;
    rig.files.inner.put(Folder::App, "config/cards_version3.txt", "v1");
    rig.files.inner.put(Folder::App, "config/cards3.txt", kPacked);
    rig.serve("cards_version3.txt", "v2\n");
    rig.serve("cards3.txt", kServer);
    {
        // The block ends the first catalogue before the second starts, so only the stored files
        // carry over.
        VHCards first = rig.make();
        first.initCards();
        rig.settle();
    }
    // The server's catalogue changes while its version does not. Had the second run downloaded it
    // again, the parsed code would be OTHER.
    rig.http.setBody(std::string(kBase) + "cards3.txt", "OTHER*=*TYPE=3");
    VHCards second = rig.make();
    second.initCards();
    rig.settle();
    // The client's list covers both runs: the first two words are from the first and the last is
    // from the second.
    EXPECT_EQ(downloads(rig), "version update version");
    EXPECT_EQ(parsedFrom(second), "SERVER");
}

TEST(CardsUpdate, AddressesCarryOneTimeStampAndTheEncodedSystem) {
    CardsRig rig;
    rig.settings.operatingSystem = "Linux 6.1 (x86_64)";
    rig.files.inner.put(Folder::App, "config/cards_version3.txt", "v1");
    rig.serve("cards_version3.txt", "v2");
    rig.serve("cards3.txt", kServer);
    VHCards cards = rig.make();
    cards.initCards();
    // Time moves on after initCards but before any answer. Both addresses must still end in the
    // stamp taken at the start, 1700000000000, not 1700000005000.
    rig.clock.advance(5000);
    rig.settle();
    const std::string q = "?1700000000000&updater&Linux%206.1%20%28x86_64%29";
    EXPECT_EQ(rig.http.requests(),
              (std::vector<std::string>{std::string(kBase) + "cards_version3.txt" + q,
                                        std::string(kBase) + "cards3.txt" + q}));
}

TEST(CardsUpdate, WithoutUsableFilesOrOnTheInstallerOnlyThePlainDownloadRuns) {
    // Each pass has just one reason for skipping the update: in the first the files are not
    // usable, in the second they are but the build is the installer.
    for (bool installer : {false, true}) {
        CardsRig rig;
        rig.settings.fileCompatible = installer;
        rig.settings.installer = installer;
        // A packaged version would normally start the version check; here it must be ignored.
        rig.files.inner.put(Folder::App, "config/cards_version3.txt", "v1");
        rig.serve("cards3.txt", kServer);
        VHCards cards = rig.make();
        cards.initCards();
        rig.clock.advance(7);
        rig.settle();
        // The plain address carries the app version and the time of initCards, so the 7
        // milliseconds added afterwards do not show.
        EXPECT_EQ(rig.http.requests(),
                  std::vector<std::string>{std::string(kBase) + "cards3.txt?2.1.1&1700000000000"});
        EXPECT_EQ(parsedFrom(cards), "SERVER");
        // The downloaded catalogue is used for this run only and not stored.
        EXPECT_TRUE(rig.files.inner.list(Folder::Storage).empty());
    }
}

TEST(CardsUpdate, TheDocumentsFolderHoldsTheCopiesWhereTheBuildSaysSo) {
    CardsRig rig;
    rig.settings.deviceFolder = Folder::Documents;
    // A decoy: the version in Storage equals the server's, so a client that looked there would
    // parse DEVICE and download nothing. Looking in Documents it finds no copy, compares the
    // packaged v1 with v2 and fetches the new catalogue.
    rig.files.inner.put(Folder::Storage, "cards_version3.txt", "v2");
    rig.files.inner.put(Folder::Storage, "cards3.txt", kDevice);
    rig.files.inner.put(Folder::App, "config/cards_version3.txt", "v1");
    rig.serve("cards_version3.txt", "v2");
    rig.serve("cards3.txt", kServer);
    VHCards cards = rig.make();
    cards.initCards();
    rig.settle();
    EXPECT_EQ(parsedFrom(cards), "SERVER");
    EXPECT_EQ(rig.files.read(Folder::Documents, "cards3.txt"), kServer);
}

// A catalogue answer with the total size it announces, and the percentages the listener must hear,
// in order.
struct ProgressCase {
    const char* name;
    std::string body;
    int64_t total;
    bool fails;
    std::vector<int> expected;
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class CardsProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(CardsProgressTest, StartsAtZeroReportsKnownTotalsAndAlwaysEndsAtAHundred) {
    const ProgressCase& c = GetParam();
    // The same percentages are expected whether the catalogue comes through the update or the
    // plain download.
    for (bool plain : {false, true}) {
        CardsRig rig;
        // The packaged catalogue keeps a failed update from falling through
        // to a plain download, whose end would be reported too.
        if (!plain) {
            rig.files.inner.put(Folder::App, "config/cards_version3.txt", "v1");
            rig.files.inner.put(Folder::App, "config/cards3.txt", kPacked);
        }
        // The version download reports no progress: each expected list holds a single 0, which
        // belongs to the catalogue.
        rig.serve("cards_version3.txt", "v2");
        HeadlessHttpClient::Reply reply;
        reply.body = c.body;
        reply.total = c.total;
        if (c.fails) {
            reply.failure = HttpFailure::Network;
            reply.body.clear();
        }
        rig.http.setReply(std::string(kBase) + "cards3.txt", reply);
        VHCards cards = rig.make();
        cards.initCards();
        rig.settle();
        EXPECT_EQ(rig.listener.progress, c.expected) << (plain ? "plain" : "update");
    }
}

// The percentage is rounded and capped: 2 of 3 gives 67, and 10 of 4 gives 100. With a total of 0
// or -1 nothing is reported between start and end. The closing 100 is sent at the end whatever
// happened, so a body that arrives whole gives 100 twice and a failed one goes from 0 straight to
// 100. The bodies of x hold no record, yet their lists end the same way.
INSTANTIATE_TEST_SUITE_P(
    Totals, CardsProgressTest,
    ::testing::Values(ProgressCase{"whole", kServer, -2, false, {0, 100, 100}},
                      ProgressCase{"part_of_total", std::string(50, 'x'), 200, false, {0, 25, 100}},
                      ProgressCase{"rounded", std::string(2, 'x'), 3, false, {0, 67, 100}},
                      ProgressCase{"unknown_total", kServer, -1, false, {0, 100}},
                      ProgressCase{"zero_total", kServer, 0, false, {0, 100}},
                      ProgressCase{
                          "more_than_total", std::string(10, 'x'), 4, false, {0, 100, 100}},
                      ProgressCase{"failed", "", 100, true, {0, 100}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(CardsLookup, BeforeTheParseEveryLookupIsAFreshUnknownCard) {
    CardsRig rig;
    VHCards cards = rig.make();
    // A null table is how callers can tell that no parse has taken place.
    EXPECT_EQ(cards.cardDefinitions(), nullptr);
    CardPtr a = cards.getCardDefinition("CRE-WOLF");
    CardPtr b = cards.getCardDefinition("CRE-WOLF");
    ASSERT_TRUE(a && b);
    // Two lookups of one code give two separate cards here; after the parse they give the same
    // one.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->get("DEFINITION_CODE"), "UNKNOWN");
    EXPECT_EQ(a->get("IMGNAME"), "card-unknown.png");
    EXPECT_EQ(a->get("NAME.es"), "Desconocida");
    // The unknown card has no rarity, so code that reads PECULIARITY must cope with its absence.
    EXPECT_EQ(a->get("PECULIARITY"), std::nullopt);
}

TEST(CardsLookup, AfterTheParseRecordsAreSharedAndAMissingCodeIsTheDefault) {
    CardsRig rig;
    VHCards cards = rig.make();
    // Hands the text over directly, so the lookups are tested without files or downloads.
    cards.initializerResponse("CRE-WOLF*=*TYPE=3,LEVEL=4\n");
    EXPECT_EQ(cards.getCardDefinition("CRE-WOLF"), cards.getCardDefinition("CRE-WOLF"));
    EXPECT_EQ(cards.getCardDefinition("CRE-WOLF")->get("LEVEL"), "4");
    // Codes are matched with their case, and a miss returns the table's own default card, not a
    // copy.
    EXPECT_EQ(cards.getCardDefinition("cre-wolf"), cards.cardDefinitions()->at("default"));
    EXPECT_EQ(cards.getCardDefinition("NOPE")->get("DEFINITION_CODE"), "UNKNOWN");

    // Once a table is there, a second catalogue is ignored: the first record stays and the
    // listener is not told again.
    cards.cardsInitialized("OTHER*=*TYPE=2");
    EXPECT_EQ(parsedFrom(cards), "CRE-WOLF");
    EXPECT_EQ(rig.listener.ready, 1);
    EXPECT_TRUE(rig.http.requests().empty());
}

TEST(CardsLifetime, ADownloadStillRunningWhenTheCatalogueEndsReportsToNobody) {
    CardsRig rig;
    rig.files.inner.put(Folder::App, "config/cards_version3.txt", "v1");
    rig.serve("cards_version3.txt", "v2");
    rig.serve("cards3.txt", kServer);
    {
        VHCards cards = rig.make();
        cards.initCards();
        // A single poll on purpose. settle would also answer the catalogue download, which must
        // still be running when the block ends.
        rig.http.poll();  // the version arrives; the catalogue download starts
        EXPECT_EQ(rig.http.activeCount(), 1u);
        EXPECT_EQ(rig.listener.progress, std::vector<int>{0}) << "under way";
    }
    // Ending the catalogue cancels its download. Otherwise a late answer would call into an object
    // that no longer exists.
    EXPECT_EQ(rig.http.activeCount(), 0u);
    rig.settle();
    // The usual closing 100 is missing as well, since the listener belongs to the caller and must
    // hear nothing from an ended catalogue.
    EXPECT_EQ(rig.listener.progress, std::vector<int>{0}) << "nothing after the end";
    EXPECT_EQ(rig.listener.ready, 0);
}

TEST(CardsLifetime, TheStoredCatalogueIsReadOffTheFrameAndNotDeliveredToAnEndedCatalogue) {
    CardsRig rig;
    rig.files.inner.put(Folder::Storage, "cards_version3.txt", "v1");
    rig.files.inner.put(Folder::Storage, "cards3.txt", kDevice);
    rig.serve("cards_version3.txt", "v1");
    {
        VHCards cards = rig.make();
        cards.initCards();
        rig.http.poll();  // same version: the device copy is asked for
        // The versions match, but the file is read asynchronously, so there is no table until the
        // file store is polled.
        EXPECT_EQ(parsedFrom(cards), "unparsed");
        rig.files.poll();
        EXPECT_EQ(parsedFrom(cards), "DEVICE");
    }
    {
        // The second catalogue ends after its read was started and before the store is polled, so
        // the answer arrives with nobody left to take it.
        VHCards cards = rig.make();
        cards.initCards();
        rig.http.poll();
    }
    rig.settle();
    // The one report is from the first catalogue; the second read, finished by settle, must not
    // add another.
    EXPECT_EQ(rig.listener.ready, 1);
}

}  // namespace
}  // namespace vh
