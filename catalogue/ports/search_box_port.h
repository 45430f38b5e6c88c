#pragma once
// The main window's search boxes with their drop-down histories, the result limit and
// the result grid's layout as a search ends.
#include <string>
#include <vector>

// The four search boxes of the main window, in the order the search engine reads them.
enum class TSearchBox {
    Titel = 0,
    Album = 1,
    Artist = 2,
    Userfeldcombo = 3
};

class TSearchBoxPort {
public:
    virtual ~TSearchBoxPort() = default;

    virtual std::string SearchText(TSearchBox box) const = 0;
    virtual void SetSearchText(TSearchBox box, const std::string& text) = 0;
    virtual std::vector<std::string> History(TSearchBox box) const = 0;
    virtual void SetHistory(TSearchBox box, const std::vector<std::string>& items) = 0;
    // The result limit `MaxErg`.
    virtual int MaxErg() const = 0;
    // The caption of the user-field search box's label.
    virtual void ShowUserFieldCaption(const std::string& caption) = 0;
    // Fits the result grid's columns (unless their widths are remembered) and the
    // status panels, as a search that found songs ends.
    virtual void LayoutResults() = 0;
};
