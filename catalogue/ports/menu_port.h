#pragma once
// Menu items by their component name (core/menu_items.h): check marks,
// which hold most options, and whether an item is enabled or shown.
#include <string>

class TMenuPort {
public:
    virtual ~TMenuPort() = default;

    // Setting a radio item checks it and unchecks the other items of its group.
    virtual bool Checked(const std::string& item) const = 0;
    virtual void SetChecked(const std::string& item, bool checked) = 0;
    virtual void SetActionEnabled(const std::string& item, bool enabled) = 0;
    virtual void SetActionVisible(const std::string& item, bool visible) = 0;
};
