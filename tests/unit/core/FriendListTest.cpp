// The player's friends as a model: what a list arriving leaves, and who
// hears of it.
#include "core/player/FriendList.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

TEST(FriendList, AnArrivedListIsKnownAndMatchesNicksAsWritten) {
    FriendList friends;
    EXPECT_FALSE(friends.known());
    EXPECT_FALSE(friends.contains("Cy"));
    int heard = 0;
    auto listening = friends.onChange([&] { ++heard; });
    friends.replace({});
    EXPECT_TRUE(friends.known()) << "an empty list is a list";
    friends.replace({{"Cy", "Cy"}});
    EXPECT_TRUE(friends.contains("Cy"));
    EXPECT_FALSE(friends.contains("cy"));
    friends.forget();
    EXPECT_FALSE(friends.known());
    EXPECT_EQ(heard, 3);
}

}  // namespace
}  // namespace vh
