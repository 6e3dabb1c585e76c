/*
 * Checks a store of named integers, texts, fonts and pictures, and the text form it is saved in.
 * sampleStore fills a store with awkward values of each kind, and the round trip tests send it
 * through toText and fromText or through a file and expect an equal store. Other tests fix the
 * written form, the key rules, the conversions on reading and the errors for malformed text. Keys
 * are matched without regard to case throughout, and entries keep the order in which they were
 * first written.
 */
#include "platform/PropertyStore.h"

#include "support/TestImages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane {
namespace {

QFont verdana()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    return font;
}

PropertyStore sampleStore()
{
    PropertyStore store;
    store.WriteProperty(QStringLiteral("Alignment"), 0);
    // Close to the lower end of the 32-bit range, so the sign must survive writing and parsing.
    store.WriteProperty(QStringLiteral("ForeColor"), std::int32_t(-2147483630));
    store.WriteProperty(QStringLiteral("Font"), verdana());
    store.WriteProperty(QStringLiteral("TabText1"), QStringLiteral("MAIN STATS"));
    // Quotes, escapes, control characters, non-Latin text, a pair and an unpaired surrogate.
    store.WriteProperty(QStringLiteral("TabText2"),
                        QStringLiteral("a \"q\" \\ \n\r\t\x01 Pok\u00e9 \u2019") +
                            QString::fromUtf16(u"\U0001F600 \xD800 end"));
    store.WriteProperty(QStringLiteral("TabText3"), QString());
    // Quotes in the family name must be escaped in the file, and every style below differs from
    // verdana(), so a lost flag breaks the comparison.
    QFont bold(QStringLiteral("Odd \"Family\""));
    bold.setPointSizeF(12);
    bold.setWeight(QFont::Bold);
    bold.setItalic(true);
    bold.setUnderline(true);
    bold.setStrikeOut(true);
    store.WriteProperty(QStringLiteral("Other.Font"), bold);
    store.WriteProperty(QStringLiteral("TabPicture1"),
                        Picture::fromData(testing_support::imageFile(
                            testing_support::solidImage(3, 2, 0xFFFF00FFu), "bmp")));
    return store;
}

TEST(PropertyStoreTest, TextRoundTripsExactly)
{
    const PropertyStore store = sampleStore();
    const QByteArray text = store.toText();
    QString error;
    const auto back = PropertyStore::fromText(text, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, store);
    // Writing the restored store again must give the same bytes, which also fixes the order of the
    // entries and the form of their numbers.
    EXPECT_EQ(back->toText(), text);
    EXPECT_EQ(back->ReadText(QStringLiteral("tabtext2")),
              store.ReadText(QStringLiteral("tabtext2")));
    const QFont font = *back->ReadFont(QStringLiteral("font"));
    EXPECT_EQ(font.family(), QStringLiteral("Verdana"));
    EXPECT_EQ(font.pointSizeF(), 8.25);
    // The file holds this weight as 400, which must come back as QFont::Normal.
    EXPECT_EQ(font.weight(), QFont::Normal);
    const auto picture = back->ReadPicture(QStringLiteral("tabpicture1"));
    // Two checks in one: the optional tells whether the read succeeded, the pointer inside whether
    // there is a picture.
    ASSERT_TRUE(picture && *picture);
    // The last pixel of the 3 x 2 picture, so the whole image must have come through.
    EXPECT_EQ((*picture)->handle()->pixels.pixel(2, 1), 0xFFFF00FFu);
}

TEST(PropertyStoreTest, FileFormIsReadableLinesInWritingOrder)
{
    PropertyStore store;
    store.WriteProperty(QStringLiteral("NumberOfTabs"), 2);
    store.WriteProperty(QStringLiteral("TabText1"), QStringLiteral("MAIN \"STATS\""));
    store.WriteProperty(QStringLiteral("Font"), verdana());
    // After the header each line holds a lower-case key, a kind and a value. A font is its family,
    // point size, weight and three style flags, all 0 here. Changing this form would make files
    // already saved unreadable unless fromText still accepts it.
    EXPECT_EQ(store.toText(), QByteArrayLiteral("morvane-properties 1\n"
                                                "numberoftabs = integer 2\n"
                                                "tabtext1 = text \"MAIN \\\"STATS\\\"\"\n"
                                                "font = font \"Verdana\" 8.25 400 0 0 0\n"));
}

TEST(PropertyStoreTest, KeysIgnoreCaseAndRewritingKeepsThePlace)
{
    PropertyStore store;
    ASSERT_TRUE(store.WriteProperty(QStringLiteral("TabWidth1"), 85));
    ASSERT_TRUE(store.WriteProperty(QStringLiteral("TabText1"), QStringLiteral("x")));
    // Differs from the first key only in case, so it replaces 85 with 90 in the first place
    // instead of adding a third entry.
    ASSERT_TRUE(store.WriteProperty(QStringLiteral("TABWIDTH1"), 90));
    ASSERT_EQ(store.entries().size(), 2u);
    EXPECT_EQ(store.entries()[0].key, QStringLiteral("tabwidth1"));
    EXPECT_EQ(store.entries()[1].key, QStringLiteral("tabtext1"));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("tabWidth1")), 90);

    // An empty key, a space or an equals sign would make the line \"key = kind value\" ambiguous,
    // so such keys are refused on writing. A null picture is refused as well.
    EXPECT_FALSE(store.WriteProperty(QString(), 1));
    EXPECT_FALSE(store.WriteProperty(QStringLiteral("tab width"), 1));
    EXPECT_FALSE(store.WriteProperty(QStringLiteral("a=b"), 1));
    EXPECT_FALSE(store.WriteProperty(QStringLiteral("TabPicture1"), PropertyStore::PictureRef{}));
    // The refused writes left no entry behind.
    EXPECT_EQ(store.entries().size(), 2u);
}

TEST(PropertyStoreTest, ReadersTellMissingFromUnconvertible)
{
    PropertyStore store;
    store.WriteProperty(QStringLiteral("Number"), 12);
    store.WriteProperty(QStringLiteral("NumberText"), QStringLiteral("-40"));
    store.WriteProperty(QStringLiteral("Word"), QStringLiteral("twelve"));
    // One more than the largest 32-bit integer, 2147483647.
    store.WriteProperty(QStringLiteral("Huge"), QStringLiteral("2147483648"));
    store.WriteProperty(QStringLiteral("Font"), verdana());

    // The default stands in only for a missing key. A value that is present but cannot be
    // converted gives nullopt even when a default is passed, as \"word\" shows below, so callers
    // can tell bad data from absent data.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("missing"), 25), 25);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("number"), 25), 12);
    // Text that spells a number converts to an integer, and below an integer converts to text;
    // fonts convert to neither.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("numbertext"), 25), -40);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("word"), 25), std::nullopt);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("huge"), 25), std::nullopt);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("font"), 25), std::nullopt);
    EXPECT_EQ(store.ReadText(QStringLiteral("number")), QStringLiteral("12"));
    EXPECT_EQ(store.ReadText(QStringLiteral("font"), QStringLiteral("d")), std::nullopt);
    EXPECT_EQ(store.ReadFont(QStringLiteral("word")), std::nullopt);
    EXPECT_EQ(store.ReadFont(QStringLiteral("missing"), verdana())->family(),
              QStringLiteral("Verdana"));
    EXPECT_EQ(store.ReadPicture(QStringLiteral("number")), std::nullopt);
    EXPECT_EQ(store.ReadPicture(QStringLiteral("missing")), std::nullopt);
}

TEST(PropertyStoreTest, RejectsBrokenFilesWithTheLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Blank lines count, which is why the third line is named after an empty second one. Anything
    // left over after a value makes the line unreadable, as do a font size of 0 and a style flag
    // of 2. The keys a and A count as repeated because they differ only in case.
    const Case cases[] = {
        {"", "line 1: not a property store"},
        {"something else\n", "line 1: not a property store"},
        {"morvane-properties 1\nalignment integer 0\n", "line 2: expected"},
        {"morvane-properties 1\nalignment = 0\n", "line 2: expected a kind"},
        {"morvane-properties 1\n\nalignment = integer zero\n", "line 3: unreadable"},
        {"morvane-properties 1\na = integer 2147483648\n", "line 2: unreadable"},
        {"morvane-properties 1\na = text \"open\n", "line 2: unreadable"},
        {"morvane-properties 1\na = text \"x\" y\n", "line 2: unreadable"},
        {"morvane-properties 1\na = text \"\\q\"\n", "line 2: unreadable"},
        {"morvane-properties 1\na = font \"V\" 0 400 0 0 0\n", "line 2: unreadable"},
        {"morvane-properties 1\na = font \"V\" 8 400 2 0 0\n", "line 2: unreadable"},
        {"morvane-properties 1\na = picture ###\n", "line 2: unreadable"},
        {"morvane-properties 1\na = picture QUJD\n", "line 2: unreadable"},
        {"morvane-properties 1\na = colour 1\n", "line 2: unreadable"},
        {"morvane-properties 1\na = integer 1\nA = integer 2\n", "line 3: bad or repeated"},
        {"morvane-properties 1\nb c = integer 1\n", "line 2: bad or repeated"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(PropertyStore::fromText(QByteArray(c.text), &error)) << c.text;
        // Only the start of the message is compared, so its remaining words may change while the
        // line number and the reason stay fixed.
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error)))
            << c.text << " gave " << error.toStdString();
    }
}

TEST(PropertyStoreTest, ReadsCommentsWindowsLineEndsAndOtherCase)
{
    // A comment may come even before the header. The carriage returns must be dropped, or the
    // number would end in a stray character.
    const auto store = PropertyStore::fromText(
        "# a layout\r\nmorvane-properties 1\r\n\r\nTabHeight = integer -22\r\n");
    ASSERT_TRUE(store);
    ASSERT_EQ(store->entries().size(), 1u);
    EXPECT_EQ(store->entries()[0].key, QStringLiteral("tabheight"));
    EXPECT_EQ(store->ReadInteger(QStringLiteral("TABHEIGHT")), -22);
}

TEST(PropertyStoreTest, SavesAndLoadsFiles)
{
    // The directory and its contents are removed when this object goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("layout.properties"));
    const PropertyStore store = sampleStore();
    QString error;
    ASSERT_TRUE(store.saveToFile(path, &error)) << error.toStdString();
    const auto back = PropertyStore::loadFromFile(path, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, store);

    EXPECT_FALSE(PropertyStore::loadFromFile(dir.filePath(QStringLiteral("none")), &error));
    EXPECT_FALSE(error.isEmpty());
    // Missing parent directories are not created, and the error argument may be left out.
    EXPECT_FALSE(store.saveToFile(dir.filePath(QStringLiteral("no/such/dir/file"))));
}

} // namespace
} // namespace morvane
