/*
 * Gives each menu item a plain TMenuItemPeer with nothing added.
 */
#include "Menu.h"

#include "Native.h"

std::unique_ptr<TMenuItemPeer> NewMenuItemPeer(TMenuItem&)
{
    return std::make_unique<TMenuItemPeer>();
}
