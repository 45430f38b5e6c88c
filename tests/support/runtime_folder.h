#pragma once
// Window test programs run with a runtime folder of the build's own when the session gives
// none: without one every sound client (the player's backend) leaves a pulse-* folder in /tmp.
#include <QByteArray>
#include <QtGlobal>

inline void UseTestRuntimeFolder()
{
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", QByteArray(TUNARIS_TEST_RUNTIME));
}
