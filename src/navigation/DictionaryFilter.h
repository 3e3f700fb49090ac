#pragma once
// Which words the dictionary list shows: all of them, the ones added by hand,
// or the learned ones. Routing carries it so that another page can open the
// dictionary on its learned words.
enum class DictionaryFilter { all, manual, learned };
