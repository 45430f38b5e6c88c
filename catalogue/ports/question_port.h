#pragma once
// Message boxes and short questions: a message, Yes/No, and choices among buttons,
// radio buttons, list entries and export fields.
#include <optional>
#include <string>
#include <vector>

enum class TMsgKind {
    Information,
    Warning,
    Error,
    Confirmation
};
// The button Enter presses in a Yes/No question: No wherever Yes removes or overwrites
// the user's data.
enum class TDefaultAnswer {
    Yes,
    No
};

class TQuestionPort {
public:
    virtual ~TQuestionPort() = default;

    virtual void ShowMessage(TMsgKind kind, const std::string& text, int helpContext) = 0;
    // A Yes/No question; true for Yes. Escape answers No.
    virtual bool Confirm(const std::string& text, int helpContext, TDefaultAnswer defaultAnswer) = 0;
    // A choice between radio buttons with OK and Cancel (the first preselected):
    // the index of the chosen button, -1 for Cancel, Escape or the close box.
    virtual int ChooseRadio(const std::string& caption, const std::string& instruction, const std::string& text,
                            const std::vector<std::string>& options) = 0;
    // One button per text plus Cancel: the index of the button pressed, -1 for Cancel,
    // Escape or the close box.
    virtual int ChooseButton(const std::string& caption, const std::string& title, const std::string& text,
                             const std::vector<std::string>& buttons) = 0;
    // A single-choice list with OK and Cancel: on OK the selected index (-1 with no
    // entry selected), nothing on Cancel. `selected` is preselected (-1: none).
    virtual std::optional<int> ChooseListItem(const std::string& caption, const std::vector<std::string>& items,
                                              int selected) = 0;
    // The list chooser: the marked entries' indices in list order on OK, nothing on Cancel.
    // An empty caption keeps the chooser's own.
    virtual std::optional<std::vector<int>> ChooseListItems(const std::string& caption,
                                                            const std::vector<std::string>& items) = 0;
    // The export field chooser: the marks of export fields 0..14 on OK, nothing on Cancel.
    virtual std::optional<std::vector<bool>> ChooseFields(const std::string& caption) = 0;
};
