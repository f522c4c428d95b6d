#pragma once
// Every saved record class of the game, registered with the serializer under its type name.

/// Registers the saved record classes and their fields. Safe to call any number of times (the
/// save manager, the game data loader and tests each make sure of it); call it on the main thread
/// before the first save is read or written.
void RegisterSaveRecords();
