#pragma once
// What the share menu's owner hears: the menu has closed (by its close button
// or the Back key), so the owner can show its own buttons again.
class ShareMenuDelegate {
public:
    virtual ~ShareMenuDelegate() = default;
    virtual void callBackForClose() {}
};
