#pragma once

namespace game {

/// Data handed to a popup made on demand; the base shows nothing.
template <class T>
class BasePopupData {
public:
    virtual ~BasePopupData() = default;
    virtual void Show() {}
};

}  // namespace game
