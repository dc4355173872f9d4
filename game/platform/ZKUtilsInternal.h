#pragma once
// Resets of the process state kept by the separate ZKUtils source files.
namespace zkinternal {
void resetBridgeState();
void resetScreenState();
}  // namespace zkinternal
