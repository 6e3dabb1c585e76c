/*
 * Checks the drawing contexts: what they start with, how bitmaps, pens and palettes are selected,
 * and how colours and modes are set. Selecting and setting hand back the previous value, so a
 * caller can restore it later. A null or invalid argument is refused through the return value and
 * leaves the context's state as it was.
 */
#include "platform/DeviceContext.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(DeviceContextTest, MemoryContextsStartOneBitWithDefaultColours)
{
    DeviceContext screen = GetDC();
    DeviceContext memory = CreateCompatibleDC(screen);
    ASSERT_NE(memory.bitmap, nullptr);
    EXPECT_TRUE(memory.bitmap->monochrome);
    EXPECT_EQ(memory.bitmap->pixels.size(), QSize(1, 1));
    EXPECT_EQ(GetTextColor(memory), 0x000000u);
    EXPECT_EQ(GetBkColor(memory), 0xFFFFFFu);
    EXPECT_EQ(GetBkMode(memory), OPAQUE);

    // Compatible with a fresh memory context means one bit; with the screen, true colour.
    auto fromMemory = CreateCompatibleBitmap(memory, 4, 3);
    auto fromScreen = CreateCompatibleBitmap(screen, 4, 3);
    ASSERT_TRUE(fromMemory && fromScreen);
    EXPECT_TRUE(fromMemory->monochrome);
    EXPECT_FALSE(fromScreen->monochrome);
    // A new colour bitmap starts as opaque black, also in its last pixel.
    EXPECT_EQ(fromScreen->pixels.pixel(3, 2), 0xFF000000u);
    // A side that is zero, negative or above kMaxBitmapSide gives a null handle, as does a depth
    // of 8 bits.
    EXPECT_EQ(CreateCompatibleBitmap(screen, 0, 3), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 3, -1), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, kMaxBitmapSide + 1, 1), nullptr);
    EXPECT_EQ(CreateBitmap(2, 2, 1, 8), nullptr);
    EXPECT_EQ(ReleaseDC(screen), 1);
}

TEST(DeviceContextTest, SelectingReturnsWhatWasSelected)
{
    DeviceContext dc = CreateCompatibleDC(GetDC());
    const BitmapHandle original = dc.bitmap;
    auto bitmap = CreateColorBitmap(2, 2, 0xFFFFFF);
    EXPECT_EQ(SelectObject(dc, bitmap), original);
    EXPECT_EQ(SelectObject(dc, BitmapHandle{}), nullptr); // none selects nothing
    EXPECT_EQ(dc.bitmap, bitmap);
    EXPECT_EQ(SelectObject(dc, original), bitmap);

    auto pen = CreatePen(PS_SOLID, 1, 0x0000FF);
    const PenHandle oldPen = SelectObject(dc, pen);
    ASSERT_NE(oldPen, nullptr);
    // A context has a black pen from the start, so there is an old pen to restore.
    EXPECT_EQ(oldPen->color, 0x000000u);
    EXPECT_EQ(SelectObject(dc, oldPen), pen);

    auto palette = CreateHalftonePalette(dc);
    EXPECT_EQ(SelectPalette(dc, palette, true), nullptr);
    EXPECT_EQ(RealizePalette(dc), 0u);
    // Null is returned here because nothing was selected, not because no palette was there before;
    // the next check shows that the palette is still in place.
    EXPECT_EQ(SelectPalette(dc, PaletteHandle{}, true), nullptr);
    EXPECT_EQ(dc.palette, palette);

    // A deleted handle is the caller's only; the context keeps drawing with its own.
    EXPECT_TRUE(DeleteObject(pen));
    // The first call emptied the handle, so a second one has nothing to delete and reports false.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(dc.bitmap, nullptr);
}

TEST(DeviceContextTest, ColourSettersReturnThePreviousValue)
{
    DeviceContext dc = CreateSurfaceDC(2, 2, 0);
    // The top byte is dropped: 0x80123456 is kept as 0x123456.
    EXPECT_EQ(SetTextColor(dc, 0x80123456u), 0x000000u);
    EXPECT_EQ(GetTextColor(dc), 0x123456u);
    EXPECT_EQ(SetBkColor(dc, 0xABCDEF), 0xFFFFFFu);
    EXPECT_EQ(GetBkColor(dc), 0xABCDEFu);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // 7 is not a background mode: the call returns 0 and TRANSPARENT stays set.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
}

} // namespace
} // namespace morvane
