// The pages of a tab strip made when first needed: when shown, or when used through a handle.
#include "app/TabPages.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace morvane::test {
namespace {

// Counts its constructions in a static, so a test can see whether a page exists without asking its
// handle for it. The count outlives each test and is therefore reset in SetUp.
class CountedPage : public QWidget, public PageEnabledState
{
public:
    explicit CountedPage(QWidget* parent) : QWidget(parent) { ++made; }
    static inline int made = 0;
};

struct TabPagesTest : ::testing::Test
{
    void SetUp() override { CountedPage::made = 0; }
    QWidget parent;
    std::vector<QWidget*> told; // the pages the owner was told of, in order
    // Declared last, so that parent and told already exist when the strip is built and still exist
    // while it is destroyed.
    TabPages pages{&parent, [this](QWidget& page) { told.push_back(&page); }};
};

TEST_F(TabPagesTest, APageIsMadeOnceWhenFirstUsedAndTheOwnerIsToldBeforeItsSetUp)
{
    // Page 0 has to be there first: a page added to an empty strip is made at once, and nothing
    // could then be seen of the delay.
    auto* shown = pages.addMade(new CountedPage(&parent));
    // Forgets whatever the hand-made page left behind, so that the checks below count the lazy
    // page alone.
    told.clear();
    CountedPage::made = 0;
    int setUps = 0;
    std::vector<QWidget*> toldAtSetUp;
    // The set-up captures the handle that is still being initialised here. That works because the
    // set-up runs only at the first use, after add has returned.
    const PageHandle<CountedPage> page = pages.add<CountedPage>([&](CountedPage& made) {
        ++setUps;
        // A copy taken at this moment: if the owner were told only after the set-up, it would be
        // empty and the comparison below would fail.
        toldAtSetUp = told;
        // The set-up may use the page through its handle already.
        EXPECT_EQ(page.get(), &made);
    });
    EXPECT_FALSE(page.isMade());
    EXPECT_EQ(CountedPage::made, 0);
    EXPECT_EQ(pages.madePage(1), nullptr);
    parent.show();
    EXPECT_TRUE(shown->isVisible()); // the first page shows until another is chosen

    CountedPage* first = page.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(page.isMade());
    EXPECT_EQ(page.get(), first);
    EXPECT_EQ(&*page, first);
    EXPECT_EQ(CountedPage::made, 1);
    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(toldAtSetUp, std::vector<QWidget*>{first});
    EXPECT_EQ(first->parentWidget(), &parent);
    // Made hidden: a page shows only when it is chosen.
    EXPECT_FALSE(first->isVisible());
}

TEST_F(TabPagesTest, AFirstPageIsMadeAtOnce)
{
    const auto first = pages.add<CountedPage>();
    EXPECT_TRUE(first.isMade());
    parent.show();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(TabPagesTest, ShowingMakesOnlyTheShownPage)
{
    auto* made = pages.addMade(new CountedPage(&parent));
    const auto second = pages.add<CountedPage>();
    const auto third = pages.add<CountedPage>();
    EXPECT_EQ(CountedPage::made, 1);
    parent.show();

    // Goes past page 1 on purpose: choosing page 2 must not make the pages before it.
    pages.show(2);
    EXPECT_FALSE(second.isMade());
    ASSERT_TRUE(third.isMade());
    EXPECT_TRUE(third->isVisible());
    EXPECT_TRUE(third->isPageEnabled());
    EXPECT_FALSE(made->isVisible());
    EXPECT_FALSE(made->isPageEnabled());

    pages.show(0);
    EXPECT_TRUE(made->isVisible());
    EXPECT_FALSE(third->isVisible());
    EXPECT_FALSE(second.isMade());
    // No such page: nothing changes.
    pages.show(3);
    EXPECT_TRUE(made->isVisible());
    // The hand-made page and the third one; the second was never shown or used.
    EXPECT_EQ(CountedPage::made, 2);
}

TEST_F(TabPagesTest, APageMadeLaterTakesTheFlagItWasGiven)
{
    struct Case
    {
        const char* what;
        // Runs after the later page has been added but before it is made, so the strip must
        // remember the flag for a page that does not exist yet.
        std::function<void(TabPages&)> before;
        bool enabled;
    };
    const Case cases[] = {
        {"nothing given", [](TabPages&) {}, true},
        {"another page shown", [](TabPages& p) { p.show(0); }, false},
        {"all enabled after that",
         [](TabPages& p) {
             p.show(0);
             p.setAllPagesEnabled(true);
         },
         true},
        {"all disabled", [](TabPages& p) { p.setAllPagesEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        QWidget owner;
        TabPages local(&owner, {});
        local.addMade(new CountedPage(&owner));
        const auto later = local.add<CountedPage>();
        c.before(local);
        // The arrow is the first use and makes the page. After show(0), for example, page 1 has to
        // come up disabled although it did not exist when page 0 was chosen.
        EXPECT_EQ(later->isPageEnabled(), c.enabled) << c.what;
        EXPECT_FALSE(later->isVisible()) << c.what;
    }
}

} // namespace
} // namespace morvane::test
