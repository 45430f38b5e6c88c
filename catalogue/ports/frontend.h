#pragma once
// Everything the commands may ask of the user, one port per role. The windows implement
// all of them with Qt and tests with a scripted fake; engines take only the role they use.
#include "catalogue/ports/clipboard_port.h"
#include "catalogue/ports/copy_list_port.h"
#include "catalogue/ports/dialog_port.h"
#include "catalogue/ports/menu_port.h"
#include "catalogue/ports/player_view_port.h"
#include "catalogue/ports/progress_port.h"
#include "catalogue/ports/question_port.h"
#include "catalogue/ports/search_box_port.h"

class Frontend : public TProgressPort,
                 public TQuestionPort,
                 public TDialogPort,
                 public TSearchBoxPort,
                 public TMenuPort,
                 public TPlayerViewPort,
                 public TCopyListPort,
                 public TClipboardPort {};
