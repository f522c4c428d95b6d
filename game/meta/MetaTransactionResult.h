#pragma once

// What a move between two inventory cells did (reached as `IUser::TransactionResult`).
enum class MetaTransactionResult : int { Failed = 0, Switched = 1, Merged = 2, LeveledUp = 3, Sold = 4 };
