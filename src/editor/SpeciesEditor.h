// The species editor without its window: the state of the editing controls and the handlers
// that load a species into them, save them back and keep typed values in range. The window
// forwards every widget event to a handler here and then shows state() again; the command-line
// tool drives the same handlers.
#pragma once

#include "ArchiveLayout.h"
#include "EditValues.h"
#include "EditorState.h"
#include "Games.h"
#include "RecordFile.h"
#include "SpeciesSource.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

class SpeciesEditor
{
public:
    // The caption and text of the message the window shows when both abilities are "None".
    static constexpr std::string_view kAbilityWarningText = "You need to set at least one ability!";
    static constexpr std::string_view kAbilityWarningTitle = "Warning!";

    // The decimal separator of the user's locale, used in the gender percentages (UTF-8).
    explicit SpeciesEditor(std::string decimalSeparator = ".");

    // Everything the window shows; re-read it after every handler call.
    const EditorState& state() const { return m_state; }

    // Where every load and save finds the records, and the game whose lists (species, items,
    // machine moves) the editor shows. Set by the window's "Open NARC" command. The source
    // must name its lists' game (source.listsGame(); a lone 508-member archive is first taken
    // asGame) and lie within the first 2 GB of its file, else std::invalid_argument and
    // nothing changes. Another list family than before leaves no species loaded.
    void setSource(SpeciesSource source);
    const SpeciesSource& source() const { return m_source; }
    // The same for a lone archive of the first game's family (Diamond/Pearl) at its standard
    // positions, without a look at the file.
    void setNarcPath(std::string path);
    // Another file was opened: nothing of the species shown from the last one stays in view
    // (texts, lists, checks, the caption and the save command are as at start).
    void clearShown();
    const std::string& NarcPath() const { return m_state.NarcPath; }
    // The game whose lists are shown: the first game (Diamond) until a source says otherwise.
    const Game& game() const { return *m_game; }
    // The species list of the game, in list order: what lstPKMN_Click's index counts in.
    std::span<const SpeciesListEntry> speciesList() const { return m_game->species; }
    // The move of TM/HM flag 0-99 in the game (HM05 differs); another flag throws
    // std::out_of_range.
    std::string_view machineMove(int flag) const;
    int CurrentIndex() const { return m_state.CurrentIndex; }

    // Enables or disables every control this model holds (fields, lists, check boxes, the
    // gender slider and labels, mnuSave) and records the flag for the window's own controls.
    void EnableAllControls(bool enabled);

    // Loads entry `listIndex` of speciesList() from the source: the record read once, every
    // field shown from those bytes, which are kept as the reference(). A read error
    // (FileAccessError), or a file that is no longer the source's, propagates; the fields keep
    // the previous species' values, and the save command is disabled so that they cannot be
    // written into this record.
    // An index outside the list throws std::out_of_range before anything changes.
    void lstPKMN_Click(int listIndex);
    // Shows entry `listIndex` with these record bytes instead of reading a file, as a load
    // would show them; the save command stays disabled.
    void showRecord(int listIndex, const RecordBytes& bytes);

    // Writes the loaded species back: encodeShown over the bytes the load saw, written by
    // saveRecord in one piece, which then become the reference. A refusal or a failure throws
    // RecordSaveError (a FileAccessError) saying whether the record is unchanged; a record
    // another program changed is only overwritten with `overwriteChange`. Throws
    // std::logic_error when no species is loaded or the save command is disabled.
    void mnuSave_Click(bool overwriteChange = false);

    // The record as the last load or save saw it.
    const RecordSnapshot& reference() const { return m_reference; }
    // A save of this program replaced the open file or made it grow (a companion file moved
    // inside it): the source as it is now, and the shown record's reference is its same bytes
    // in the file as it is now.
    void sourceReplaced(SpeciesSource source, const FileIdentity& file);
    // A file that cannot be written is only shown: the caption says so and the save command
    // stays disabled.
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }
    // Whether every save asks the system to put it on the disk (fsync); a command that saves
    // several records turns it off and syncs once at its end.
    void setSyncEachSave(bool sync) { m_syncEachSave = sync; }

    // Key filter of every numeric box: returns the key code to use, 0 to discard the key.
    int KeyPress(TextBoxId box, int keyAscii) const;
    // The box's text after the widget changed it; cleans it to digits and clamps it (the
    // result is in state()).
    void Change(TextBoxId box, std::string text);
    // The box lost the focus: an empty box becomes "0"; txtHatch rounds to a multiple of 256.
    void LostFocus(TextBoxId box);
    // Typing `keys` into the box after clearing it, key by key (filter, character limit,
    // change), then leaving it. Returns the resulting text.
    const std::string& enterText(TextBoxId box, std::string_view keys);
    // Pastes `pasted` over the selection (start and length in characters) of the box: its
    // digits only, as many as the character limit leaves room for, then the change rules.
    // Returns where the cursor goes.
    int Paste(TextBoxId box, int selectionStart, int selectionLength, std::string_view pasted);

    // The user picked entry `listIndex` of a list (0 to its size − 1; anything else throws
    // std::out_of_range).
    void cbo_Click(ListBoxId list, int listIndex);
    // An ability list lost the focus. Returns true when both abilities are "None": the caller
    // shows the warning and then calls AbilityWarningClosed().
    bool cboAB_LostFocus(int index);
    // After the warning: the first ability becomes "Stench".
    void AbilityWarningClosed();

    // The gender slider's new position (clamped to 0-254); rewrites both percentage labels.
    void hsGenRat_Change(int value);

    // The user set a TM/HM check box (0 or 1). These boxes have no rules of their own.
    void chk_Click(CheckArray array, int index, int value);
    // "(Un)Check All" with its new state: 1 checks all 100 TM/HM boxes, anything else clears.
    void chkAll_Click(int value);

    // The values the user can edit, and putting such a snapshot back through the change rules
    // (for undo and redo). Enabled and visible flags are not part of it.
    EditValues values() const;
    void restoreValues(const EditValues& values);

    // Accessors by id, for code that treats all boxes alike.
    const TextBox& textBox(TextBoxId box) const;
    const ComboBox& comboBox(ListBoxId list) const;
    std::span<const CheckBox> checkArray(CheckArray array) const;
    const CheckBox& machine(int flag) const; // flag 0-99, see MachineBox

    // Fixed facts about the controls.
    static int maxLength(TextBoxId box);    // characters the box accepts
    static int largestValue(TextBoxId box); // the clamp's limit
    // The entries of a list in the shown game (only the held items differ between games).
    std::span<const std::string_view> listTexts(ListKind kind) const;
    static std::span<const std::string_view> listTexts(ListKind kind, const Game& game);
    static MachineBox machineBox(int flag); // flag 0-99; another flag throws std::out_of_range

private:
    TextBox& textBoxRef(TextBoxId box);
    ComboBox& comboBoxRef(ListBoxId list);
    std::span<CheckBox> checkArrayRef(CheckArray array);
    void setText(TextBoxId box, std::string text);
    void setListIndex(ListBoxId list, int listIndex);
    void selectSpecies(int listIndex);
    void loadFields(const RecordBytes& bytes);
    // The loaded record's 0-based offset in the file, from the source: every position of the
    // load and the save is computed from it.
    std::int32_t recordOffset() const;
    // Sets CurrentOffset to the loaded record's offset + `fieldOffset` and returns the file
    // position of that field.
    std::int32_t fieldPosition(int fieldOffset);
    void showGender(int stored);

    EditorState m_state;
    SpeciesSource m_source;
    const Game* m_game;
    std::string m_decimalSeparator;
    RecordSnapshot m_reference;
    bool m_readOnly = false;
    bool m_syncEachSave = true;
};

} // namespace morvane
