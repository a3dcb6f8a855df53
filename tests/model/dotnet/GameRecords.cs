// The saved classic game as a .NET program declares it, for reading and
// writing "data00" with the runtime's own BinaryFormatter. The classes, their
// fields and auto-properties carry the names the stored form uses; the
// assembly is called GameRecords, version 1.0.0.0, as the game's files name it.
//
//   mono GameRecords.exe copy IN OUT
//
// reads the saved game IN and writes it to OUT as a .NET program would have
// made it: every empty list is a fresh List<T> (so all of one element type
// share the runtime's one empty array), a robot whose home is its start holds
// one Vector object for both, a player whose equipment equals its robot's
// holster shares one list with it, and every dictionary keeps the runtime's
// string comparer.
using System;
#pragma warning disable 169, 649
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class Vector {
    public int x;
    public int z;
}

[Serializable]
public class BoostAddOn {
    public Vector position;
    public Vector direction;
    public int speed;
    public string ownerUid;
    public string ownerName;
    public bool active { get; set; }
}

[Serializable]
public abstract class Card {
    public string name;
    public long id;
}

[Serializable]
public abstract class Equipment : Card {
    public int cost { get; set; }
    public int quantity { get; set; }
    public string information { get; set; }
}

[Serializable]
public abstract class Weapon : Equipment {
    public enum Direction { FORWARD = 0, BACK = 1 }
    public Direction direction { get; set; }
    public int damage { get; set; }
    public int range { get; set; }
}

[Serializable] public class Weapon_Laser : Weapon {}
[Serializable] public class Weapon_TwinLaser : Weapon {}
[Serializable] public class Weapon_RearLaser : Weapon {}
[Serializable] public class Weapon_PressorBeam : Weapon {}
[Serializable] public class Weapon_TractorBeam : Weapon {}
[Serializable] public class Weapon_MultiLaser : Weapon {}

[Serializable] public abstract class Device : Equipment {}
[Serializable] public class Device_CacheMemory : Device {}
[Serializable] public class Device_ExtendedMemory : Device {}
[Serializable] public class Device_PowerAmp : Device {}
[Serializable] public class Device_Anchor : Device { public int shieldPoints; }
[Serializable] public class Device_Shield : Device { public int shieldPoints; }

[Serializable]
public abstract class Consumable : Equipment {
    public int damage { get; set; }
}

[Serializable] public class Consumable_Toolkit : Consumable {}
[Serializable] public class Consumable_Mine : Consumable {}
[Serializable] public class Consumable_Cogs : Consumable {}

[Serializable]
public class PlayerHolster {
    public List<Equipment> equipment;
}

[Serializable]
public abstract class Shooter {
    public Vector position { get; set; }
    public Vector orientation { get; set; }
}

[Serializable]
public class Pawn : Shooter {
    public List<Vector> positionTrail;
    public PlayerHolster holster;
    public int life { get; set; }
    public bool inGame { get; set; }
    public bool frozen { get; set; }
    public int frozenIndex { get; set; }
    public int destroyedIndex { get; set; }
    public Vector previousPosition { get; set; }
    public Vector startPosition;
    public Vector startOrientation;
    public Vector homePosition { get; set; }
    public Vector homeOrientation { get; set; }
    public bool isPoweredDown { get; set; }
    public int inShoopingQueue { get; set; }
    public string uid { get; set; }
    public string name { get; set; }
    public int damageTaken { get; set; }
    public int damageGiven { get; set; }
    public int traversedTiles { get; set; }
    public int kills { get; set; }
    public int deaths { get; set; }
    public int timeUsed { get; set; }
    public List<int> visitedCheckpoints;
    public List<int> visitedShops;
}

public class Player {
    public enum Type { MAIN = 0, AI = 1, CLOUD = 2, OTHER = 3 }
}

[Serializable]
public class CommonGameData {
    public string playManagerName;
    public string boardConfigName;
    public int numOfPlayers;
    public bool usePlayerTimer;
    public int playerInstructionTime;
    public int playerActionTime;
}

[Serializable]
public class BinaryFile<T> {
    private int fileVersion;
    private bool DEBUG_PRINT;
}

[Serializable]
public class ClassicGameData : BinaryFile<ClassicGameData> {
    [Serializable]
    public class PlayerData {
        public string name;
        public string uid;
        public int pawnResourceIndex;
        public Player.Type type;
        public int[] color;
        public List<Equipment> equipment;
        public List<long> lockedCardIds;
        public List<long> cardsInRegister;
        public List<long> cardsInCacheIds;
        public List<long> cardsInHandIds;
        public List<int> placementHistory;
        public int placement;
        public int pawnSelfieIndex;
    }

    [Serializable]
    public class DebrisData {
        public string name;
        public bool isActive;
        public float pos_x, pos_y, pos_z;
        public float rot_x, rot_y, rot_z, rot_w;
    }

    [Serializable]
    public class BoardData {
        public Vector antennaPosition;
        public List<Vector> startPositions;
        public List<Vector> checkpointPositions;
        public List<BoostAddOn> boosters;
    }

    public CommonGameData commonGameData;
    public int difficulty;
    public int aiLevel;
    public Dictionary<string, PlayerData> playerDataDict;
    public Dictionary<string, Pawn> pawns;
    public List<int> boardConsumables;
    public List<Vector> boardConsumablePositions;
    public int round;
    public int phase;
    public bool playerTimerIsRunning;
    public int playerIndex;
    public Dictionary<string, DebrisData> debrisData;
    public BoardData boardData;
}

public static class Program {
    static List<T> Fresh<T>(List<T> list) {
        return list != null && list.Count == 0 ? new List<T>() : list;
    }

    static bool Same(Vector a, Vector b) {
        return a != null && b != null && a.x == b.x && a.z == b.z;
    }

    static bool SameItems(List<Equipment> a, List<Equipment> b) {
        if (a == null || b == null || a.Count != b.Count) return false;
        for (int i = 0; i < a.Count; ++i)
            if (!ReferenceEquals(a[i], b[i])) return false;
        return true;
    }

    // Gives the game the object sharing a .NET program would have made.
    static void LikeDotNet(ClassicGameData game) {
        if (game.playerDataDict != null)
            foreach (ClassicGameData.PlayerData player in game.playerDataDict.Values) {
                player.equipment = Fresh(player.equipment);
                player.lockedCardIds = Fresh(player.lockedCardIds);
                player.cardsInRegister = Fresh(player.cardsInRegister);
                player.cardsInCacheIds = Fresh(player.cardsInCacheIds);
                player.cardsInHandIds = Fresh(player.cardsInHandIds);
                player.placementHistory = Fresh(player.placementHistory);
            }
        if (game.pawns != null)
            foreach (KeyValuePair<string, Pawn> entry in game.pawns) {
                Pawn pawn = entry.Value;
                pawn.positionTrail = Fresh(pawn.positionTrail);
                pawn.visitedCheckpoints = Fresh(pawn.visitedCheckpoints);
                pawn.visitedShops = Fresh(pawn.visitedShops);
                if (pawn.holster != null) pawn.holster.equipment = Fresh(pawn.holster.equipment);
                if (Same(pawn.homePosition, pawn.startPosition)) pawn.homePosition = pawn.startPosition;
                ClassicGameData.PlayerData player;
                if (pawn.holster != null && game.playerDataDict != null &&
                    game.playerDataDict.TryGetValue(entry.Key, out player) &&
                    SameItems(player.equipment, pawn.holster.equipment))
                    player.equipment = pawn.holster.equipment;
            }
        if (game.boardData != null) {
            game.boardData.startPositions = Fresh(game.boardData.startPositions);
            game.boardData.checkpointPositions = Fresh(game.boardData.checkpointPositions);
            game.boardData.boosters = Fresh(game.boardData.boosters);
        }
        game.boardConsumables = Fresh(game.boardConsumables);
        game.boardConsumablePositions = Fresh(game.boardConsumablePositions);
    }

    public static int Main(string[] args) {
        if (args.Length != 3 || args[0] != "copy") {
            Console.Error.WriteLine("usage: GameRecords.exe copy IN OUT");
            return 2;
        }
        var formatter = new BinaryFormatter();
        ClassicGameData game;
        using (FileStream input = File.OpenRead(args[1]))
            game = (ClassicGameData)formatter.Deserialize(input);
        LikeDotNet(game);
        using (FileStream output = File.Create(args[2]))
            formatter.Serialize(output, game);
        Console.WriteLine("copied " + (game.playerDataDict == null ? 0 : game.playerDataDict.Count) +
                          " players");
        return 0;
    }
}
