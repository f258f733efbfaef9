/*
 * Maps a set of buttons to the answer taken when nobody presses one, Cancel before No.
 */
#include "base/Prompts.h"

Answer UnansweredBoxAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        break;
    }
    return Answer::Cancel;
}
