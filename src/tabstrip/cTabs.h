// One tab of the tab strip: its caption, its place (written by drawing), its width and picture.
#pragma once

#include "platform/Picture.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace morvane {

// Pictures are shared: the record keeps a reference to the object it was given.
using TabPictureRef = std::shared_ptr<const Picture>;

class cTabs
{
public:
    QString TabCaption;         // an "&" marks the access key
    std::int32_t TabLeft = 0;   // set by drawing
    std::int32_t TabTop = 0;    // set by drawing
    std::int32_t TabWidth = 0;  // pixels
    std::int32_t TabHeight = 0; // set by drawing from the control's TabHeight
    TabPictureRef TabPicture;   // drawn before the caption; may be none

    const TabPictureRef& TabIcon() const { return TabPicture; }
    void setTabIcon(TabPictureRef picture) { TabPicture = std::move(picture); }
};

} // namespace morvane
