// What the editing controls of the main window hold: texts, list indices, check states, the
// gender slider, the captions the rules write, and the enabled and visible flags. The window
// shows this state; the editor model is the only one that changes it.
#pragma once

#include <array>
#include <string>

namespace morvane {

// A numeric text box.
struct TextBox
{
    std::string Text; // digits only, or empty while the user edits
    bool Enabled = false;
};

// A list-only drop-down list.
struct ComboBox
{
    int ListIndex = -1; // -1: no selection
    bool Enabled = false;
};

// A two-state check box.
struct CheckBox
{
    int Value = 0; // 0 unchecked, 1 checked
    bool Enabled = false;
};

// The horizontal scroll bar of the gender ratio.
struct ScrollBar
{
    static constexpr int Min = 0;
    static constexpr int Max = 254;
    static constexpr int SmallChange = 31;
    static constexpr int LargeChange = 31;
    int Value = 0;
    bool Enabled = false;
    bool Visible = true;
};

struct Label
{
    std::string Caption; // line breaks are "\r\n"
    bool Enabled = false;
    bool Visible = true;
};

struct MenuItem
{
    std::string Caption;
    bool Enabled = false;
    bool Visible = false;
};

// The numeric text boxes, as control arrays with their index.
enum class TextKind
{
    txtBASE, // 0-5: HP, Attack, Defense, Speed, Sp. Atk, Sp. Def
    txtEVs,  // 0-5, same stat order
    txtCR,
    txtBaseExp,
    txtHatch,
    txtHappy,
    txtSGRC,
};
struct TextBoxId
{
    TextKind kind;
    int index = 0;
};

// The drop-down lists, as control arrays with their index.
enum class ListKind
{
    cboTYPE, // 0-1
    cboExpMax,
    cboITEM, // 0-1
    cboEGG,  // 0-1
    cboAB,   // 0-1
    cboColor,
};
struct ListBoxId
{
    ListKind kind;
    int index = 0;
};

// The 14 TM/HM check box arrays, in the order of the bytes they stand for.
enum class CheckArray
{
    chkTM18,
    chkTM916,
    chkTM1724,
    chkTM2532,
    chkTM3340,
    chkTM4148,
    chkTM4956,
    chkTM5764,
    chkTM6572,
    chkTM7380,
    chkTM8188,
    chkTM8992,
    chkHM0104,
    chkHM0508,
};
inline constexpr int kCheckArrayCount = 14;

// Where a machine's check box lies: flag 0-99 (TM01 = 0 … TM92 = 91, HM01 = 92 … HM08 = 99).
struct MachineBox
{
    CheckArray array;
    int index;
};

// Everything the load fills, the save reads and the rules change.
struct EditorState
{
    std::string Caption = "Morvane"; // the window's caption
    MenuItem mnuSave;
    bool ControlsEnabled = false; // the last EnableAllControls argument, for labels and frames

    std::string NarcPath;
    int CurrentIndex = -1;        // list index of the species loaded last; -1 before the first load
    int CurrentOffset = 0;        // record offset + field offset of the field read or written last
    std::array<int, 12> EVBits{}; // cell k holds bit k of the effort-value word
    std::array<int, 8> TMBits{};  // cell i holds bit i of the TM/HM byte decoded last

    std::array<TextBox, 6> txtBASE;
    std::array<ComboBox, 2> cboTYPE;
    TextBox txtCR;
    TextBox txtBaseExp;
    ComboBox cboExpMax;
    std::array<TextBox, 6> txtEVs;
    std::array<ComboBox, 2> cboITEM;
    ScrollBar hsGenRat;
    // 0: the no-gender notice (hidden until a species without gender is shown), 1: the female
    // share, 2: the male share.
    std::array<Label, 3> lblGenRatio{{{"NO GENDER\r\nNOT ALLOWED TO EDIT", false, false},
                                      {"F", false, true},
                                      {"M", false, true}}};
    TextBox txtHatch;
    TextBox txtHappy;
    std::array<ComboBox, 2> cboEGG;
    std::array<ComboBox, 2> cboAB;
    TextBox txtSGRC;
    ComboBox cboColor;

    std::array<CheckBox, 8> chkTM18, chkTM916, chkTM1724, chkTM2532, chkTM3340, chkTM4148,
        chkTM4956, chkTM5764, chkTM6572, chkTM7380, chkTM8188;
    std::array<CheckBox, 4> chkTM8992, chkHM0104, chkHM0508;
    CheckBox chkAll;
};

} // namespace morvane
