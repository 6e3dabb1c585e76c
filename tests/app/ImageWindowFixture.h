// A main window over a Platinum cartridge image in the scratch folder, as it was written, for
// the tests of saves into an image.
#pragma once

#include "WindowFixture.h"
#include "app/MainStatsPage.h"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace morvane::test {

class ImageWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        image = writeImage(game(GameId::Platinum));
        original = readAll(file("game.nds"));
    }

    // Opens the image, loads Bulbasaur and types this HP, as the user does.
    void openAndTypeHp(const QString& hp)
    {
        openNarc(image);
        clickSpecies(0);
        QLineEdit* box = window->picMain->txtBASE[0];
        clearByKeyboard(box);
        QTest::keyClicks(box, hp);
    }

    // Where the copy of the image kept before the first write lies.
    std::filesystem::path backup() const { return file("game.nds.bak"); }

    QString image;
    std::vector<std::uint8_t> original;
};

} // namespace morvane::test
