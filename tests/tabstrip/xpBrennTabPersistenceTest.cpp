// Saving and loading the tab strip's settings through a property store.
#include "EventLog.h"
#include "MainWindowStrip.h"
#include "StripSettings.h"
#include "TestPictures.h"
#include "platform/FakePointerService.h"
#include "platform/PropertyStore.h"
#include "tabstrip/xpBrennTab.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing_support::EventLog;
using testing_support::settingsOf;
using testing_support::StripSettings;

// Writes strips into property stores, loads strips from stores and compares the two sides. Writing
// puts the strip-wide entries first, then the tab count, then the numbered entries tab by tab; on
// loading, the count decides how many tabs there are. An absent number and an unreadable one are
// different cases: the first gives a loading default, the second leaves the item as it was. The
// tests create their own strips as locals, so the fixture's pointer service outlives them.
class TabStripPersistence : public testing::Test
{
protected:
    // Keeps the order in which the store holds its entries, so a comparison checks the writing
    // order as well. The names come out in lower case, although lookups with capitals such as
    // FrameColor find them too.
    static std::vector<std::string> keys(const PropertyStore& store)
    {
        std::vector<std::string> out;
        for (const PropertyStore::Entry& e : store.entries()) {
            out.push_back(e.key.toStdString());
        }
        return out;
    }

    FakePointerService pointer;
};

// Only the second of the three tabs has a picture, so tabpicture2 is the one picture entry
// expected. A tab without a picture leaves no entry at all, not an empty one.
TEST_F(TabStripPersistence, WritesEveryEntryInOrderPicturesOnlyWhereThereAreSome)
{
    xpBrennTab strip(nullptr, &pointer);
    strip.AddTab(85, QStringLiteral("One"));
    strip.AddTab(60, QStringLiteral("Two"), testing_support::makeBitmapPicture(16, 16));
    strip.AddTab(40, QStringLiteral("Three"));
    PropertyStore store;
    strip.WriteProperties(store);

    EXPECT_EQ(keys(store), (std::vector<std::string>{
                               "alignment", "tabheight", "backcolor", "forecolor",
                               "forecoloractive", "forecolorhot", "framecolor", "maskcolor",
                               "selectedtab", "font", "numberoftabs", "tabwidth1", "tabtext1",
                               "tabwidth2", "tabtext2", "tabpicture2", "tabwidth3", "tabtext3"}));
}

// Writing, converting to text, parsing, loading and writing again must end in an equal store, so a
// value lost or altered at any of these steps shows up as a difference.
TEST_F(TabStripPersistence, WhatIsWrittenReadsBackTheSame)
{
    xpBrennTab original(nullptr, &pointer);
    original.AddTab(85, QStringLiteral("&Main"));
    original.AddTab(135, QStringLiteral("Moves"), testing_support::makeBitmapPicture(16, 24));
    original.setSelectedTab(2);
    original.setForeColor(0x80000012u);
    original.setForeColorHot(RGB(1, 2, 3));
    original.setMaskColor(RGB(4, 5, 6));
    original.setAlignment(1);
    original.setTabHeight(30);
    original.setFont(QFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold, true));
    PropertyStore written;
    original.WriteProperties(written);

    // Through the file form as well: that is how a layout is kept.
    const auto reread = PropertyStore::fromText(written.toText());
    // Parsing can fail and give no store, and the optional is dereferenced below, so the test has
    // to stop here in that case.
    ASSERT_TRUE(reread.has_value());
    xpBrennTab loaded(nullptr, &pointer);
    loaded.ReadProperties(*reread);
    PropertyStore rewritten;
    loaded.WriteProperties(rewritten);

    // Compares all written entries at once. The getter checks that follow cover what this cannot
    // show, such as an item that is missing from both stores.
    EXPECT_EQ(rewritten, written);
    EXPECT_EQ(loaded.NumberOfTabs(), 2);
    EXPECT_EQ(loaded.TabCaption(1), QStringLiteral("&Main"));
    EXPECT_EQ(loaded.AccessKeyList(), QStringLiteral("m"));
    EXPECT_EQ(loaded.TabWidth(2), 135);
    ASSERT_NE(loaded.TabPicture(2), nullptr);
    EXPECT_EQ(loaded.TabPicture(2)->width(), original.TabPicture(2)->width());
    EXPECT_EQ(loaded.TabPicture(1), nullptr);
    EXPECT_EQ(loaded.SelectedTab(), 2);
    EXPECT_TRUE(loaded.Font().bold());
    EXPECT_TRUE(loaded.Font().italic());
}

// With nothing to read, the strip still goes through its assignments: tab 1 is selected with one
// TabPressed although the count is 0, and the font stays as it was. The second setting is 25 here,
// while InitProperties gives 22.
TEST_F(TabStripPersistence, AnEmptyStoreGivesTheLoadingDefaultsAndNoTabs)
{
    xpBrennTab strip(nullptr, &pointer);
    const QFont before = strip.Font();
    EventLog log(strip);
    strip.ReadProperties(PropertyStore{});

    EXPECT_EQ(settingsOf(strip), (StripSettings{0, 25, 14741744u, 0x80000012u, 9982008u, 16711680u,
                                                10526872u, 16711935u, 1, 0}));
    EXPECT_EQ(strip.Font(), before);
    EXPECT_EQ(log.events().front(), "changed Alignment");
    EXPECT_EQ(log.count("TabPressed 0 now 1"), 1);
}

// An unreadable height keeps the 31 set before, where an absent one would become 25. The tab
// records are new when they are filled, so an unreadable width leaves 0 and an unreadable picture
// leaves null, and the entries after them are still loaded.
TEST_F(TabStripPersistence, AnUnreadableEntryKeepsItsItemAndLoadingGoesOn)
{
    xpBrennTab strip(nullptr, &pointer);
    strip.setTabHeight(31);
    PropertyStore store;
    store.WriteProperty(QStringLiteral("TabHeight"), QStringLiteral("tall"));
    store.WriteProperty(QStringLiteral("BACKCOLOR"), QStringLiteral("255")); // text digits do
    store.WriteProperty(QStringLiteral("Font"), 12);
    store.WriteProperty(QStringLiteral("NumberOfTabs"), 2);
    store.WriteProperty(QStringLiteral("TabWidth1"), QStringLiteral("wide"));
    store.WriteProperty(QStringLiteral("TabText1"), QStringLiteral("First"));
    store.WriteProperty(QStringLiteral("TabPicture2"), QStringLiteral("not a picture"));
    strip.ReadProperties(store);

    EXPECT_EQ(strip.TabHeight(), 31);
    EXPECT_EQ(strip.BackColor(), 255u);
    EXPECT_EQ(strip.NumberOfTabs(), 2);
    EXPECT_EQ(strip.TabWidth(1), 0);
    EXPECT_EQ(strip.TabCaption(1), QStringLiteral("First"));
    EXPECT_EQ(strip.TabCaption(2), QString());
    EXPECT_EQ(strip.TabPicture(2), nullptr);
}

// The values are a negative count, one more than a signed 16-bit integer holds, and the largest
// signed 32-bit integer. A new strip for each value means that 0 shows the count was ignored.
TEST_F(TabStripPersistence, ATabCountThatCannotBeOneIsIgnored)
{
    for (const std::int32_t count : {-1, 32768, 2147483647}) {
        xpBrennTab strip(nullptr, &pointer);
        PropertyStore store;
        store.WriteProperty(QStringLiteral("NumberOfTabs"), count);
        strip.ReadProperties(store);
        EXPECT_EQ(strip.NumberOfTabs(), 0) << count;
    }
}

TEST_F(TabStripPersistence, LoadingReplacesTheTabsAndTheirRecords)
{
    xpBrennTab strip(nullptr, &pointer);
    strip.AddTab(10, QStringLiteral("&Old"));
    strip.AddTab(20, QStringLiteral("Older"), testing_support::makeBitmapPicture(4, 4));
    PropertyStore store;
    store.WriteProperty(QStringLiteral("NumberOfTabs"), 1);
    store.WriteProperty(QStringLiteral("TabText1"), QStringLiteral("New"));
    strip.ReadProperties(store);

    EXPECT_EQ(strip.NumberOfTabs(), 1);
    // The width has no entry in the store, so it is 0: neither the 10 of the old first tab nor the
    // 60 that AddTab gives.
    EXPECT_EQ(strip.TabWidth(1), 0);
    EXPECT_EQ(strip.TabCaption(1), QStringLiteral("New"));
    EXPECT_EQ(strip.AccessKeyList(), QString());
    // Index 2 lies beyond the new count, but that alone would not hide an old record, since one
    // left behind by DeleteTab can still be read.
    EXPECT_EQ(strip.TabPicture(2), nullptr); // the earlier records are gone
}

// The high bit marks a system colour and the low bits hold its index: 0x15 is 21,
// COLOR_3DDKSHADOW, and 0x0F is 15, COLOR_BTNFACE. The draw started by each setter resolves these
// two properties, so the store receives plain RGB values and not the indices.
TEST_F(TabStripPersistence, ASystemFrameColourIsSavedAsTheRgbOfTheLastDraw)
{
    xpBrennTab strip(nullptr, &pointer);
    strip.AddTab();
    strip.setFrameColor(0x80000015u);
    strip.setBackColor(0x8000000Fu);
    PropertyStore store;
    strip.WriteProperties(store);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("FrameColor")),
              std::int32_t(*GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("BackColor")),
              std::int32_t(*GetSysColor(COLOR_BTNFACE)));
}

// The log is attached before loading, so it shows that the whole layout, with its four tabs,
// raises the selection event just once.
TEST_F(TabStripPersistence, TheMainWindowLayoutHoldsTheWindowsStripSettings)
{
    xpBrennTab strip(nullptr, &pointer);
    EventLog log(strip);
    testing_support::loadMainWindowStrip(strip);

    EXPECT_EQ(log.count("TabPressed 0 now 1"), 1);
    EXPECT_EQ(settingsOf(strip), (StripSettings{0, 22, 14215660u, 0x80000012u, 9982008u, 16711680u,
                                                10526872u, 16711935u, 1, 4}));
    EXPECT_EQ(strip.Font().family(), QStringLiteral("Verdana"));
    // 8.25 has an exact binary form, so a fractional point size that was rounded to 8 on the way
    // would be noticed here.
    EXPECT_DOUBLE_EQ(strip.Font().pointSizeF(), 8.25);
    EXPECT_EQ(strip.TabCaption(1), QStringLiteral("MAIN STATS"));
    EXPECT_EQ(strip.TabWidth(1), 85);
    EXPECT_EQ(strip.TabCaption(2), QStringLiteral("LEARNABLE TMs/HMs"));
    EXPECT_EQ(strip.TabWidth(2), 135);
    EXPECT_EQ(strip.TabCaption(3), QStringLiteral("EVOLUTIONS"));
    EXPECT_EQ(strip.TabWidth(3), 85);
    EXPECT_EQ(strip.TabCaption(4), QStringLiteral("LEVEL-UP MOVES"));
    EXPECT_EQ(strip.TabWidth(4), 115);
    EXPECT_EQ(strip.TabPicture(1), nullptr);
    EXPECT_EQ(strip.TabPicture(2), nullptr);
    // None of the four captions contains an ampersand, so there is no access key to collect.
    EXPECT_EQ(strip.AccessKeyList(), QString());
}

} // namespace
} // namespace morvane
