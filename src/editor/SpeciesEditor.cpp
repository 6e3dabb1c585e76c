// The model's plumbing: control lookup by id, enabling, list and check box picks, and the fixed
// facts about the controls. The load, the save and the input rules live in their own files.
#include "SpeciesEditor.h"

#include "FieldBinding.h"
#include "RecordLayout.h"

#include <stdexcept>
#include <utility>

namespace morvane {
namespace {

// The sign is tested before the cast, since a negative index turned into an unsigned size would
// become a huge number. With size 100, indexes 0 to 99 pass and 100 throws; `what` names the thing
// indexed in the message.
void requireIndex(int index, std::size_t size, const char* what)
{
    if (index < 0 || static_cast<std::size_t>(index) >= size) {
        throw std::out_of_range(std::string(what) + ": index " + std::to_string(index) +
                                " is outside 0-" + std::to_string(size - 1));
    }
}

// N is deduced from the array itself, so the limit follows the declaration of the controls and no
// separate count has to be kept in step.
template <typename T, std::size_t N> T& element(std::array<T, N>& controls, int index)
{
    requireIndex(index, N, "control array");
    return controls[static_cast<std::size_t>(index)];
}

} // namespace

SpeciesEditor::SpeciesEditor(std::string decimalSeparator)
    : m_source(defaultArchiveSource()), m_game(&defaultGame()),
      m_decimalSeparator(std::move(decimalSeparator))
{}

void SpeciesEditor::setSource(SpeciesSource source)
{
    // Asked for before any member changes: if this throws, the editor keeps its old source, game
    // and loaded species.
    const Game* const lists = &source.editedGame();
    // Families are compared, not games, so a switch between two games of one family keeps the
    // loaded species and its list index.
    if (lists->family != m_game->family) {
        // The list positions of the loaded species mean other entries in the new game.
        m_state.CurrentIndex = -1;
        m_state.mnuSave.Enabled = false;
        m_state.mnuSave.Visible = false;
    }
    m_game = lists;
    // The path is copied before the next statement moves `source` away; in the other order it
    // would be read from a moved-from object.
    m_state.NarcPath = source.path;
    m_source = std::move(source);
}

// The family rule of setSource applies here too. In the reference just the file identity is
// replaced; the record bytes it holds stay as the last load or save left them.
void SpeciesEditor::sourceReplaced(SpeciesSource source, const FileIdentity& file)
{
    setSource(std::move(source));
    m_reference.file = file;
}

// Starts from a default state and carries over the two values that do not belong to a species: the
// path and the flag for the window's own controls. The source, game, reference and read-only flag
// live outside EditorState and are not touched.
void SpeciesEditor::clearShown()
{
    EditorState cleared;
    cleared.NarcPath = m_state.NarcPath;
    cleared.ControlsEnabled = m_state.ControlsEnabled;
    m_state = std::move(cleared);
}

void SpeciesEditor::setNarcPath(std::string path)
{
    setSource(defaultArchiveSource(std::move(path)));
}

std::string_view SpeciesEditor::machineMove(int flag) const
{
    // The limit is the size of the shown game's own list, so the subscript below cannot leave it.
    requireIndex(flag, m_game->machineMoves.size(), "machine flag");
    return m_game->machineMoves[static_cast<std::size_t>(flag)];
}

void SpeciesEditor::EnableAllControls(bool enabled)
{
    EditorState& s = m_state;
    s.ControlsEnabled = enabled;
    // Saving has a second condition: in a read-only file this stays false even while all other
    // controls are enabled.
    s.mnuSave.Enabled = enabled && !m_readOnly;
    for (auto* boxes : {&s.txtBASE, &s.txtEVs}) {
        for (TextBox& box : *boxes) {
            box.Enabled = enabled;
        }
    }
    for (TextBox* box : {&s.txtCR, &s.txtBaseExp, &s.txtHatch, &s.txtHappy, &s.txtSGRC}) {
        box->Enabled = enabled;
    }
    for (auto* lists : {&s.cboTYPE, &s.cboITEM, &s.cboEGG, &s.cboAB}) {
        for (ComboBox& list : *lists) {
            list.Enabled = enabled;
        }
    }
    s.cboExpMax.Enabled = enabled;
    s.cboColor.Enabled = enabled;
    s.hsGenRat.Enabled = enabled;
    for (Label& label : s.lblGenRatio) {
        label.Enabled = enabled;
    }
    // Counts through the enumerators by number, so they must run from 0 to kCheckArrayCount - 1
    // without gaps. A number that has no case in checkArrayRef would throw here.
    for (int a = 0; a < kCheckArrayCount; ++a) {
        for (CheckBox& box : checkArrayRef(static_cast<CheckArray>(a))) {
            box.Enabled = enabled;
        }
    }
    s.chkAll.Enabled = enabled;
}

// A species must be loaded: CurrentIndex is -1 otherwise, and the subscript below has no check of
// its own.
std::int32_t SpeciesEditor::recordOffset() const
{
    // Fetched from the species list and the source every time, so they stay the one source
    // of it (setSource keeps it within 32 bits).
    const int record = speciesList()[static_cast<std::size_t>(m_state.CurrentIndex)].record;
    return static_cast<std::int32_t>(m_source.recordPosition(record));
}

// Not const, because each call also moves CurrentOffset in the shown state. The record offset is
// fetched once so that both results start from the same record.
std::int32_t SpeciesEditor::fieldPosition(int fieldOffset)
{
    const std::int32_t record = recordOffset();
    m_state.CurrentOffset = record + fieldOffset;
    return RecordLayout::filePosition(record, fieldOffset);
}

void SpeciesEditor::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Setting the flag disables saving at once. Clearing it leaves the command as it is, until
    // EnableAllControls(true) turns it on.
    if (readOnly) {
        m_state.mnuSave.Enabled = false;
    }
}

TextBox& SpeciesEditor::textBoxRef(TextBoxId box)
{
    // For the kinds with a single box the index is ignored. There is no default label, so a kind
    // without a case falls through to the throw.
    switch (box.kind) {
    case TextKind::txtBASE:
        return element(m_state.txtBASE, box.index);
    case TextKind::txtEVs:
        return element(m_state.txtEVs, box.index);
    case TextKind::txtCR:
        return m_state.txtCR;
    case TextKind::txtBaseExp:
        return m_state.txtBaseExp;
    case TextKind::txtHatch:
        return m_state.txtHatch;
    case TextKind::txtHappy:
        return m_state.txtHappy;
    case TextKind::txtSGRC:
        return m_state.txtSGRC;
    }
    throw std::out_of_range("unknown text box");
}

const TextBox& SpeciesEditor::textBox(TextBoxId box) const
{
    // Casting const away is sound as long as textBoxRef just selects a member and writes nothing;
    // the result is const again for the caller. comboBox and checkArray rest on the same
    // condition.
    return const_cast<SpeciesEditor*>(this)->textBoxRef(box);
}

ComboBox& SpeciesEditor::comboBoxRef(ListBoxId list)
{
    switch (list.kind) {
    case ListKind::cboTYPE:
        return element(m_state.cboTYPE, list.index);
    case ListKind::cboExpMax:
        return m_state.cboExpMax;
    case ListKind::cboITEM:
        return element(m_state.cboITEM, list.index);
    case ListKind::cboEGG:
        return element(m_state.cboEGG, list.index);
    case ListKind::cboAB:
        return element(m_state.cboAB, list.index);
    case ListKind::cboColor:
        return m_state.cboColor;
    }
    throw std::out_of_range("unknown list");
}

const ComboBox& SpeciesEditor::comboBox(ListBoxId list) const
{
    return const_cast<SpeciesEditor*>(this)->comboBoxRef(list);
}

// The span carries the length of its array, so callers can loop over arrays of different sizes
// without a size table.
std::span<CheckBox> SpeciesEditor::checkArrayRef(CheckArray array)
{
    EditorState& s = m_state;
    switch (array) {
    case CheckArray::chkTM18:
        return s.chkTM18;
    case CheckArray::chkTM916:
        return s.chkTM916;
    case CheckArray::chkTM1724:
        return s.chkTM1724;
    case CheckArray::chkTM2532:
        return s.chkTM2532;
    case CheckArray::chkTM3340:
        return s.chkTM3340;
    case CheckArray::chkTM4148:
        return s.chkTM4148;
    case CheckArray::chkTM4956:
        return s.chkTM4956;
    case CheckArray::chkTM5764:
        return s.chkTM5764;
    case CheckArray::chkTM6572:
        return s.chkTM6572;
    case CheckArray::chkTM7380:
        return s.chkTM7380;
    case CheckArray::chkTM8188:
        return s.chkTM8188;
    case CheckArray::chkTM8992:
        return s.chkTM8992;
    case CheckArray::chkHM0104:
        return s.chkHM0104;
    case CheckArray::chkHM0508:
        return s.chkHM0508;
    }
    throw std::out_of_range("unknown check box array");
}

std::span<const CheckBox> SpeciesEditor::checkArray(CheckArray array) const
{
    return const_cast<SpeciesEditor*>(this)->checkArrayRef(array);
}

const CheckBox& SpeciesEditor::machine(int flag) const
{
    // machineBox throws for a flag outside 0-99, which is why the subscript below is not checked
    // again.
    const MachineBox where = machineBox(flag);
    return checkArray(where.array)[static_cast<std::size_t>(where.index)];
}

MachineBox SpeciesEditor::machineBox(int flag)
{
    requireIndex(flag, 100, "machine flag");
    // Flag 13 gives array 13 / 8 = 1 and box 13 % 8 = 5; flag 87 gives array 10, box 7. The cast
    // needs the first eleven CheckArray enumerators to stay in flag order.
    if (flag < 88) { // TM01-TM88: eight to an array
        return {static_cast<CheckArray>(flag / 8), flag % 8};
    }
    // From here the arrays take four flags each, so the division by eight no longer fits: flag 91
    // is box 3 here, and flag 92 starts the next array at box 0.
    if (flag < 92) {
        return {CheckArray::chkTM8992, flag - 88};
    }
    if (flag < 96) {
        return {CheckArray::chkHM0104, flag - 92};
    }
    return {CheckArray::chkHM0508, flag - 96};
}

int SpeciesEditor::maxLength(TextBoxId box)
{
    switch (box.kind) {
    case TextKind::txtEVs:
        return 1;
    case TextKind::txtHatch:
        return 5;
    default:
        return 3;
    }
}

int SpeciesEditor::largestValue(TextBoxId box)
{
    // The largest value of the field the box shows, from the field table.
    for (const FieldSpec& field : fieldTable()) {
        const FieldControl control = controlOf(field);
        // get_if yields null for a field shown in another kind of control, and that field is
        // skipped. Kind and index must both match, since boxes of one array may have different
        // limits.
        if (const auto* shown = std::get_if<TextBoxId>(&control);
            shown != nullptr && shown->kind == box.kind && shown->index == box.index) {
            return field.largest;
        }
    }
    throw std::out_of_range("no field is shown in this box");
}

std::span<const std::string_view> SpeciesEditor::listTexts(ListKind kind) const
{
    return listTexts(kind, *m_game);
}

std::span<const std::string_view> SpeciesEditor::listTexts(ListKind kind, const Game& game)
{
    return valueListTexts(valueListOf(kind), game);
}

// Stores the index unchecked, so the caller must have made sure that it fits the list, as
// cbo_Click does.
void SpeciesEditor::setListIndex(ListBoxId list, int listIndex)
{
    comboBoxRef(list).ListIndex = listIndex;
}

void SpeciesEditor::cbo_Click(ListBoxId list, int listIndex)
{
    // The size comes from the shown game's list. This check, and the one on the list's own index
    // in comboBoxRef, both run before anything is written.
    requireIndex(listIndex, listTexts(list.kind).size(), "list entry");
    setListIndex(list, listIndex);
}

void SpeciesEditor::chk_Click(CheckArray array, int index, int value)
{
    const std::span<CheckBox> boxes = checkArrayRef(array);
    requireIndex(index, boxes.size(), "check box");
    // Any value but 1 clears the box, so the state holds just 0 or 1. chkAll is not updated from
    // here.
    boxes[static_cast<std::size_t>(index)].Value = value == 1 ? 1 : 0;
}

void SpeciesEditor::chkAll_Click(int value)
{
    const int v = value == 1 ? 1 : 0;
    m_state.chkAll.Value = v;
    for (int a = 0; a < kCheckArrayCount; ++a) {
        for (CheckBox& box : checkArrayRef(static_cast<CheckArray>(a))) {
            box.Value = v;
        }
    }
}

} // namespace morvane
