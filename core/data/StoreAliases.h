#pragma once

namespace tavlo::data {

class LocalStore2;
class LocalStore3;
class LocalStore4;
class LocalStore5;
class LocalStore8;
class LocalStore10;
class LocalStore11;
class LocalStore12;

// The numbered stores by what they hold (docs/GLOSSARY.md). Code above the data store names a
// store by its meaning; the numbered names stay for the store's own files and tests. Include
// the store's own header to call it.
using StatusStore = LocalStore2;          // status records (ServiceRecordA) by kind and key
using EntryStore = LocalStore3;           // playlist entries (ChannelModel)
using SectionStore = LocalStore4;         // channel groups of the guide (SectionModel)
using DownloadStore = LocalStore5;        // downloads (DownloadModel)
using PlaylistStore = LocalStore8;        // playlists (ServiceRecordK)
using LinkStore = LocalStore10;           // link rows (LinkModel)
using OwnerRecordStore = LocalStore11;    // groups and content-list entries (ServiceRecordM)
using SettingsRecordStore = LocalStore12; // typed settings values (ServiceRecordF) by kind

} // namespace tavlo::data
