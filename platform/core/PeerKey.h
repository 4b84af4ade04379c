#pragma once
// What reaches the peer behind a control or a menu item: Peer(TPeerKey()). The public headers
// only name the key, so archive/ and ui/, which see no header of the core's, cannot make one; the
// core and the backends, which see this one, can.
class TPeerKey {};
