/*
 * Checks how textures get from the host, the packaged files or the picture cache to the callers
 * that ask for them. Most tests set up a body or file first, ask through a receiver, and call
 * settle() so that pending loads end before the receivers, the request counts and the stored
 * textures are checked. Where a check stands before settle(), the answer is expected inside the
 * call itself. The host's loadingContext and files switches change the outcome of a load, so their
 * place between a fetch and settle() matters. Compressed textures are asked for through image
 * widgets and have a store of their own.
 */
#include "downloaders/widgets/VHPackedTextureImageEx.h"
#include "unit/downloaders/MediaFixture.h"

namespace vh::test {
namespace {

using Textures = MediaFixture;

TEST_F(Textures, NothingIsAskedOrAnsweredWhileAContextIsBeingBuilt) {
    http->setBody(url("ext/t.png"), png(2, 2));
    host->loadingContext = true;
    auto r = receiver();
    media->textures().fetchTexture("ext/t.png", r);
    // Settling here rules out a late answer too: the request is not queued, so the caller has to
    // ask again once the context is ready.
    settle();
    EXPECT_TRUE(r->textures.empty());
    EXPECT_EQ(requestsOf("ext/t.png"), 0);
    host->loadingContext = false;
    media->textures().fetchTexture("ext/t.png", r);
    settle();
    EXPECT_EQ(r->textures.size(), 1u);
}

TEST_F(Textures, ALoadThatEndsDuringARebuildIsDroppedAndLoadedAnewLater) {
    http->setBody(url("ext/t.png"), png(2, 2));
    auto first = receiver(), waiter = receiver();
    media->textures().fetchTexture("ext/t.png", first);
    // The second caller joins the load in progress, so the drop below has to cover waiters as well
    // as the caller that began it.
    media->textures().fetchTexture("ext/t.png", waiter);
    // The switch to a GPU screen: textures flushed, the context rebuilt.
    media->flushTextures();
    rebuildContext();
    host->loadingContext = true;
    // The load ends while loadingContext is set, so no texture may be made from it.
    settle();
    EXPECT_TRUE(first->textures.empty());
    EXPECT_TRUE(waiter->textures.empty());
    // The load must also be forgotten. If the name still counted as loading, the next fetch would
    // wait for an arrival that has already passed.
    EXPECT_FALSE(media->textures().isLoading("ext/t.png"));
    EXPECT_FALSE(media->textures().isTextureCached("ext/t.png"));
    host->loadingContext = false;
    media->textures().fetchTexture("ext/t.png", first);
    settle();
    // Two requests: the dropped load and the new one. The two callers of the first load made only
    // one between them.
    EXPECT_EQ(requestsOf("ext/t.png"), 2);
    ASSERT_EQ(first->textures.size(), 1u);
    EXPECT_TRUE(first->textures[0]->valid()) << "made in the new context";
}

TEST_F(Textures, EveryCallerOfALoadThatFailsOrOfARefusedNameIsToldOfTheFailure) {
    // Two kinds of failure: this body arrives but is no picture, while the next name gets no body
    // at all.
    http->setBody(url("ext/bad.png"), "<html>not found</html>");
    http->setFailure(url("ext/gone.png"), HttpFailure::Refused);
    auto a = receiver(), b = receiver(), c = receiver(), d = receiver();
    media->textures().fetchTexture("ext/bad.png", a);
    media->textures().fetchTexture("ext/bad.png", b);
    media->textures().fetchTexture("ext/gone.png", c);
    media->textures().fetchTexture("../ext/t.png", d);
    EXPECT_EQ(d->failures, 1) << "a refused name fails inside the call";
    settle();
    // Still exactly one failure each after settling: sharing a load does not swallow the second
    // caller's, and the refused name is not reported again.
    for (auto* r : {a.get(), b.get(), c.get(), d.get()}) {
        EXPECT_EQ(r->failures, 1);
        EXPECT_TRUE(r->textures.empty());
    }
    EXPECT_EQ(requestsOf("../ext/t.png"), 0);
}

TEST_F(Textures, AFlushDuringALoadLeavesTheArrivalToItsCallers) {
    http->setBody(url("ext/t.png"), png(2, 2));
    auto r = receiver();
    media->textures().fetchTexture("ext/t.png", r);
    // Unlike a context rebuild, a flush alone does not cancel the load: loadingContext stays
    // false, so the arrival is both delivered and stored after the flush.
    media->flushTextures();
    settle();
    ASSERT_EQ(r->textures.size(), 1u);
    EXPECT_TRUE(media->textures().isTextureCached("ext/t.png"));
}

TEST_F(Textures, ThePictureCachesPixelsAnswerAtOnceAndAreStoredEvenUncached) {
    files->put(Folder::App, "ext/p.png", png(3, 3));
    // Fills the picture cache only, so that the texture fetch below finds decoded pixels.
    media->pictures().fetchImage("ext/p.png", receiver());
    settle();
    auto r = receiver();
    // There is no settle() after this call, so the receiver must be served before it returns. The
    // false asks for no storing, but a texture made from cached pixels is stored regardless.
    media->textures().fetchTexture("ext/p.png", r, false);
    EXPECT_EQ(r->textures.size(), 1u);
    EXPECT_TRUE(media->textures().isTextureCached("ext/p.png"));
    // One served fetch leaves the count at -1, so it is not a plain number of fetches.
    EXPECT_EQ(media->textures().timesUsed("ext/p.png"), -1);
}

TEST_F(Textures, TheFirstCallersFlagDecidesWhetherTheSharedTextureIsStored) {
    http->setBody(url("ext/map.jpg"), png(4, 4));
    auto first = receiver(), second = receiver();
    media->textures().fetchTexture("ext/map.jpg", first, false);
    // This caller asks for storing, but it joins a load begun with false, and its flag has no
    // effect.
    media->textures().fetchTexture("ext/map.jpg", second, true);
    settle();
    EXPECT_EQ(requestsOf("ext/map.jpg"), 1);
    ASSERT_EQ(first->textures.size(), 1u);
    // Both get the same object although it is never stored, because it is handed to all waiters of
    // the one load.
    EXPECT_EQ(first->textures[0], second->textures[0]);
    EXPECT_FALSE(media->textures().isTextureCached("ext/map.jpg"));
    // The downloaded picture went to the device cache all the same.
    EXPECT_TRUE(files->exists(Folder::Storage, "vhimg_map"));
}

TEST_F(Textures, EmbeddedPicturesAreSharedUntilTheNextFlush) {
    auto a = media->textures().getTextureFromBitmap("blankLoading");
    auto b = media->textures().getTextureFromBitmap("blankLoading");
    EXPECT_EQ(a, b);
    // Embedded pictures are stored under an "embedded/" prefix, so a lookup by the bare name would
    // not match this entry.
    EXPECT_EQ(media->textures().timesUsed("embedded/blankLoading"), 1);
    media->flushTextures();
    // A flush frees the GPU side even for holders outside the cache: the pointer in a lives on,
    // but its texture is unusable.
    EXPECT_FALSE(a->valid());
    // Since a still owns the old object, its address cannot be reused, and a different pointer
    // really means a new texture.
    EXPECT_NE(media->textures().getTextureFromBitmap("blankLoading"), a);
}

// Card pictures reach the GPU shrunk for the table; the full picture is read
// again for a view that shows it large, from the files, never downloaded
// twice.
TEST_F(Textures, CardPicturesArriveShrunkAndTheFullPictureOnlyWhenAsked) {
    // w and h are the file's size, shownW and shownH what the table gets. A tall card is shrunk by
    // 4: 712 / 4 = 178 and 944 / 4 = 236. The 200 x 120 card stays whole, as do the thumbnail and
    // the picture that is no card.
    struct Case {
        const char* name;
        int w, h;
        int shownW, shownH;
    } cases[] = {
        {"card-clp-tall.jpg", 712, 944, 178, 236},
        {"card-clp-wide.jpg", 944, 712, 236, 178},
        {"card-clp-small.jpg", 200, 120, 200, 120},
        {"card-clp-tall_t.jpg", 712, 944, 712, 944},  // a thumbnail keeps its size
        {"ext/map.jpg", 712, 944, 712, 944},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        http->setBody(url(c.name), png(c.w, c.h));
        auto table = receiver();
        media->textures().fetchTexture(c.name, table);
        settle();
        ASSERT_EQ(table->textures.size(), 1u);
        EXPECT_EQ(table->textures[0]->width(), c.shownW);
        EXPECT_EQ(table->textures[0]->height(), c.shownH);

        auto zoom = receiver(), again = receiver();
        // Both ask before settling, so they must end on one texture, at the file's size even where
        // the table's copy was shrunk.
        media->textures().fetchFullTexture(c.name, zoom);
        media->textures().fetchFullTexture(c.name, again);
        settle();
        ASSERT_EQ(zoom->textures.size(), 1u);
        ASSERT_EQ(again->textures.size(), 1u);
        EXPECT_EQ(zoom->textures[0], again->textures[0]) << "one full texture for both";
        EXPECT_EQ(zoom->textures[0]->width(), c.w);
        EXPECT_EQ(zoom->textures[0]->height(), c.h);
        EXPECT_TRUE(zoom->textures[0]->valid());
        // The single request covers the table's load and both full fetches. Each case has its own
        // name, so no count carries over.
        EXPECT_EQ(requestsOf(c.name), 1) << "read again from the device cache";
    }
}

// Without the device's files the full picture could only be downloaded
// again, so a card picture is kept whole and a zoom gets that one.
TEST_F(Textures, WithoutTheDevicesFilesACardPictureIsKeptWholeAndNeverFetchedTwice) {
    host->files = false;
    http->setBody(url("card-clp-tall.jpg"), png(712, 944));
    auto table = receiver();
    media->textures().fetchTexture("card-clp-tall.jpg", table);
    settle();
    ASSERT_EQ(table->textures.size(), 1u);
    // With files this same picture would arrive 236 rows tall, as in the test above.
    EXPECT_EQ(table->textures[0]->height(), 944);
    auto zoom = receiver();
    media->textures().fetchFullTexture("card-clp-tall.jpg", zoom);
    settle();
    ASSERT_EQ(zoom->textures.size(), 1u);
    EXPECT_EQ(zoom->textures[0], table->textures[0]);
    EXPECT_EQ(requestsOf("card-clp-tall.jpg"), 1);
}

// A view that says how tall it draws the picture gets it shrunk by the
// largest whole factor that still gives it that many rows: a zoomed card
// is drawn a third as tall as its file. Views asking together share the
// tallest they need; a view that needs more than the one shown has gets a
// new one, and one that needs less takes what is there.
TEST_F(Textures, AFullPictureComesAtTheSizeTheViewDrawsIt) {
    // The factor is 944 / rows rounded down, at least 1, and sizes round up. For 285 rows it is 3,
    // giving 238 x 315. For 470 it is 2, giving 472 rows, but 473 is one row too many for that and
    // gets the whole file. Zero rows asks for the whole picture.
    struct Case {
        const char* what;
        int rows;
        int w, h;
    } cases[] = {
        {"every row", 0, 712, 944},
        {"drawn 285 rows tall", 285, 238, 315},
        {"drawn a third as tall", 944 / 3, 238, 315},
        {"drawn a little under half", 470, 356, 472},
        {"drawn more than half as tall", 473, 712, 944},
        {"drawn taller than the file", 2000, 712, 944},
    };
    http->setBody(url("card-clp-tall.jpg"), png(712, 944));
    // Each zoom receiver dies with its pass and its texture goes with it. If the whole picture of
    // the first case stayed alive, it would answer the smaller cases that follow.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto zoom = receiver();
        media->textures().fetchFullTexture("card-clp-tall.jpg", zoom, c.rows);
        settle();
        ASSERT_EQ(zoom->textures.size(), 1u);
        EXPECT_EQ(zoom->textures[0]->width(), c.w);
        EXPECT_EQ(zoom->textures[0]->height(), c.h);
    }

    auto small = receiver(), large = receiver();
    // Alone, 200 rows would give a factor of 4 and 236 rows. The 400 asked for next needs a factor
    // of 2, so both get 472 rows.
    media->textures().fetchFullTexture("card-clp-tall.jpg", small, 200);
    media->textures().fetchFullTexture("card-clp-tall.jpg", large, 400);
    settle();
    ASSERT_EQ(small->textures.size(), 1u);
    ASSERT_EQ(large->textures.size(), 1u);
    EXPECT_EQ(small->textures[0], large->textures[0]) << "one texture for both";
    EXPECT_EQ(large->textures[0]->height(), 472);
    auto smaller = receiver();
    // A factor of 3 would be enough for 300 rows, but the living 472-row texture already covers
    // them, so nothing new is made.
    media->textures().fetchFullTexture("card-clp-tall.jpg", smaller, 300);
    ASSERT_EQ(smaller->textures.size(), 1u) << "answered at once";
    EXPECT_EQ(smaller->textures[0], large->textures[0]);
    auto taller = receiver();
    // 600 rows exceed the 472 at hand, so the file is read again and kept whole.
    media->textures().fetchFullTexture("card-clp-tall.jpg", taller, 600);
    settle();
    ASSERT_EQ(taller->textures.size(), 1u);
    EXPECT_EQ(taller->textures[0]->height(), 944);
    EXPECT_TRUE(large->textures[0]->valid()) << "the view showing the smaller one keeps it";
    auto any = receiver();
    // 5000 is more than the file has. No larger texture could be made, so the 944-row one counts
    // as enough.
    media->textures().fetchFullTexture("card-clp-tall.jpg", any, 5000);
    ASSERT_EQ(any->textures.size(), 1u) << "a whole picture serves any size at once";
    EXPECT_EQ(any->textures[0], taller->textures[0]);
}

TEST_F(Textures, AFullPictureGoesWithItsLastViewAndIsNotMadeDuringARebuild) {
    http->setBody(url("card-clp-a.jpg"), png(712, 944));
    auto table = receiver();
    media->textures().fetchTexture("card-clp-a.jpg", table);
    settle();
    auto zoom = receiver();
    media->textures().fetchFullTexture("card-clp-a.jpg", zoom);
    settle();
    ASSERT_EQ(zoom->textures.size(), 1u);
    // A weak pointer watches the texture without keeping it alive. After the reset below, only a
    // reference held by the loader could stop it from expiring.
    const std::weak_ptr<Texture> full = zoom->textures[0];
    zoom.reset();
    EXPECT_TRUE(full.expired()) << "not stored: the zoom closed, the GPU memory goes";

    host->loadingContext = true;
    auto during = receiver();
    media->textures().fetchFullTexture("card-clp-a.jpg", during);
    settle();
    EXPECT_TRUE(during->textures.empty());
    host->loadingContext = false;
    media->textures().fetchFullTexture("card-clp-a.jpg", during);
    auto refused = receiver();
    media->textures().fetchFullTexture("../card-clp-a.jpg", refused);
    EXPECT_EQ(refused->failures, 1);
    settle();
    // Exactly one texture also shows that the request made during the rebuild was not kept for
    // later, or there would be two.
    ASSERT_EQ(during->textures.size(), 1u);
    EXPECT_EQ(during->textures[0]->height(), 944);
}

// The flush is all or nothing: over the limit no card picture stays, at the limit all do. The
// limit is 15 normally and 12 when low is set, so each pair of cases sits on both sides of it.
TEST_F(Textures, CardFlushesDropEveryCardPictureAboveTheLimitAndKeepTheThumbnails) {
    struct Case {
        int cards;
        bool low;
        int cardsLeft;
    };
    for (Case c :
         {Case{16, false, 0}, Case{15, false, 15}, Case{13, true, 0}, Case{12, true, 12}}) {
        // Clears what the previous case left, so that its textures do not add to this one's count.
        media->textures().flushTextures(true);
        for (int i = 0; i < c.cards; ++i)
            files->put(Folder::App, "card-clp-" + std::to_string(i) + ".jpg", png(1, 1));
        for (int i = 0; i < 5; ++i)
            files->put(Folder::App, "card-clp-" + std::to_string(i) + "_t.jpg", png(1, 1));
        // The receivers are temporaries that nobody reads; only what ends up stored is counted.
        for (int i = 0; i < c.cards; ++i)
            media->textures().fetchTexture("card-clp-" + std::to_string(i) + ".jpg", receiver());
        for (int i = 0; i < 5; ++i)
            media->textures().fetchTexture("card-clp-" + std::to_string(i) + "_t.jpg", receiver());
        settle();
        media->textures().flushCardsControl(c.low);
        // Thumbnail names also start with card-clp-, so the second argument leaves them out of the
        // count.
        EXPECT_EQ(media->textures().getTextureCount("card-clp-", "_t.jpg"), c.cardsLeft) << c.cards;
        EXPECT_EQ(media->textures().getTextureCount("_t.jpg"), 5);
    }
    media->textures().flushCardsThumbsControl();
    EXPECT_EQ(media->textures().getTextureCount("_t.jpg"), 0);
}

// Compressed textures: an ETC1 file of 4 x 4 pixels as etc1tool writes it.
std::string pkm() {
    std::string f = "PKM 10";
    // The length has to be given: the literal starts with a zero byte, and without the 10 the
    // string would end up empty.
    f += std::string("\0\0\0\x04\0\x04\0\x04\0\x04", 10);
    f += std::string(8, '\x11');
    return f;
}

TEST_F(Textures, TwoImagesOfOneCompressedTextureBeforeItArrivesEndOnTheOneStoredTexture) {
    const std::string name = "ext/packed/deck_background.pkm";
    http->setBody(url(name), pkm());
    auto a = VHPackedTextureImageEx::create(media, name);
    auto b = VHPackedTextureImageEx::create(media, name);
    // Until the file arrives, both images show the embedded placeholder from the ordinary texture
    // store, not the packed one.
    EXPECT_EQ(a->texture(), media->textures().getCachedTexture("embedded/blankLoading"));
    settle();
    EXPECT_EQ(requestsOf(name), 2) << "compressed textures are not joined";
    EXPECT_EQ(a->texture(), b->texture());
    EXPECT_EQ(a->texture(), media->packedTextures().getCachedTexture(name));
    EXPECT_EQ(a->texture()->format(), TextureFormat::Etc1Rgb8);
    // Both loads arrive, but the second finds the name stored and takes that texture instead of
    // uploading its own.
    EXPECT_EQ(backend->compressedUploads, 1);
    // Stored now: a new image shows it at once and loads nothing.
    auto c = VHPackedTextureImageEx::create(media, name);
    EXPECT_EQ(c->texture(), a->texture());
    EXPECT_EQ(requestsOf(name), 2);
    // After a flushing switch the file is loaded again.
    media->flushPackedTextures();
    EXPECT_FALSE(a->texture()->valid());
    // The widget is destroyed at the end of this statement, yet the load it began still goes out
    // and is counted.
    VHPackedTextureImageEx::create(media, name);
    settle();
    EXPECT_EQ(requestsOf(name), 3);
}

TEST_F(Textures, CompressedTexturesComeFromThePackagedFilesWhenFilesAreUsable) {
    const std::string name = "ext/packed/duel_background.pkm";
    files->put(Folder::App, name, pkm());
    // A decoy: if the host were asked in spite of the packaged file, no texture could come of it.
    http->setBody(url(name), "<html>not a texture</html>");
    auto a = VHPackedTextureImageEx::create(media, name);
    settle();
    EXPECT_EQ(requestsOf(name), 0);
    EXPECT_TRUE(media->packedTextures().isTextureCached(name));
    // Without files the host answers, and an answer that is no texture
    // stores nothing and leaves the placeholder.
    media->flushPackedTextures();
    // Switched on a media already in use, so the setting takes effect at the next load. The flush
    // before it is needed, or the stored texture would be shown without loading.
    host->files = false;
    auto b = VHPackedTextureImageEx::create(media, name);
    settle();
    EXPECT_EQ(requestsOf(name), 1);
    EXPECT_FALSE(media->packedTextures().isTextureCached(name));
    EXPECT_EQ(b->texture(), media->textures().getCachedTexture("embedded/blankLoading"));
}

}  // namespace
}  // namespace vh::test
