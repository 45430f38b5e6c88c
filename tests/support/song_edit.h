#pragma once
// Changes one song of a table through the table's own operation, as commands do.
#include "catalogue/store/song_table.h"

template <class Edit>
void EditSong(TSongTable& t, int32_t i, Edit edit)
{
    Datenrecord r = t.Songs[static_cast<size_t>(i)];
    edit(r);
    t.Change(i, r);
}
