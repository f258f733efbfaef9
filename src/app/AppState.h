#pragma once
// Application-wide values kept beside the main window.

// The report kind 0..4 ("Протокол взвешивания", "Стартовый протокол", "Протокол соревнований",
// "Итоговый протокол", "Запрос").
extern int CurrentReportKind;
