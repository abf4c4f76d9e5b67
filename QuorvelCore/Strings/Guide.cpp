/*
 * Holds the wording that leads a user through connecting App Store Connect, Google Play and Apple
 * Ads, each text handed to pick() in English and then in French. The numbered functions form three
 * sequences in which later steps use what earlier ones produced: a .p8 file, a JSON file and a
 * report address, or a key pair and three IDs. Their order therefore carries meaning, and a
 * changed step has to be checked against the ones after it. asc4(), ads5() and lead() insert
 * keychainWord(), so the name of the secret store is not written out here.
 */
#include "QuorvelCore/Strings/Guide.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Guide {

// The compiler joins neighbouring literals without a separator, so a space between two words has
// to sit inside one of the pieces. The Admin role named here is the one asc2() tells the user to
// choose; a change of the required role touches both texts.
std::string ascUnlocks() {
    return pick(
        "Reads your keyword field and the words your custom product pages use, so a proposal never drops "
        "them; “Prepare” writes a checked listing into the version you’re preparing, never submitted. With "
        "the Admin role, Apple also sends your App Store search traffic, shown in Traffic.",
        "Lit ton champ de mots-clés et les mots de tes pages produit personnalisées, pour qu'une proposition "
        "ne les retire jamais ; « Préparer » écrit une fiche vérifiée dans la version en préparation, jamais "
        "soumise. Avec le rôle Admin, Apple envoie aussi ton trafic de recherche App Store, affiché dans « "
        "Trafic ».");
}

std::string openASC() {
    return pick("Open App Store Connect", "Ouvrir App Store Connect");
}

std::string asc1() {
    return pick(
        "In App Store Connect, open Users and Access › Integrations › App Store Connect API, on the Team "
        "Keys tab.",
        "Dans App Store Connect, ouvre Utilisateurs et accès › Intégrations › API App Store Connect, onglet "
        "Clés d'équipe.");
}

// The role is explained within the step because it decides what the user gets: ascUnlocks() ties
// the search traffic to Admin as well. The key made here is the one whose file asc3() downloads.
std::string asc2() {
    return pick(
        "Click +, name the key “Keldra”, choose the Admin role, then Generate. Admin is what lets Apple send "
        "your search traffic, shown in Traffic.",
        "Clique sur +, nomme la clé « Keldra », choisis le rôle Admin, puis Générer. C'est le rôle Admin qui "
        "permet à Apple d'envoyer ton trafic de recherche, affiché dans « Trafic ».");
}

// The warning comes before the download is used, since the file can't be fetched a second time.
// asc4() asks for this same .p8 file, so a user who lost it has to start again from asc2() with a
// new key.
std::string asc3() {
    return pick(
        "Click Download in the new key’s row. Apple lets you download it only once: keep the .p8 file "
        "somewhere safe.",
        "Clique sur Télécharger dans la ligne de la nouvelle clé. Apple ne la laisse télécharger qu'une fois "
        ": garde le fichier .p8 en lieu sûr.");
}

// Collects what the earlier steps produced: two IDs read in App Store Connect and the file from
// asc3(). keychainWord() stands before the final full stop in both languages, so the sentence is
// built with + around it, and the word has to read well after “Save in ” and after “Enregistrer
// dans le ”.
std::string asc4() {
    return pick(
        "Here, under App Store Connect Key, enter the Issuer ID (shown above the keys) and the Key ID (in "
        "the key’s "
        "row), choose the .p8 file, then Save in " +
            keychainWord() + ".",
        "Ici, sous Clé App Store Connect, saisis l'Issuer ID (affiché au-dessus des clés) et la Key ID (dans "
        "la "
        "ligne de la clé), choisis le fichier .p8, puis Enregistrer dans le " +
            keychainWord() + ".");
}

// Both halves depend on the permissions ticked in play4(): managing the store presence serves the
// listing, the read-only one with bulk reports serves the visitor figures.
std::string playUnlocks() {
    return pick(
        "“Prepare” leaves a checked listing in the Play Console as changes not sent for review, and your "
        "Play listing’s visitors show in Traffic.",
        "« Préparer » dépose une fiche vérifiée dans la Play Console, en modifications non envoyées pour "
        "examen, et les visiteurs de ta fiche Play s'affichent dans « Trafic ».");
}

std::string openCloud() {
    return pick("Open Google Cloud", "Ouvrir Google Cloud");
}

std::string openAPI() {
    return pick("Open the API", "Ouvrir l'API");
}

std::string openPlayConsole() {
    return pick("Open the Play Console", "Ouvrir la Play Console");
}

// The project chosen here matters later: play3() says “the same project”, and the account created
// here is the one play2() makes a key for and play4() invites by its email.
std::string play1() {
    return pick(
        "In Google Cloud, open IAM & Admin › Service Accounts in a project of yours, then Create Service "
        "Account (name: keldra). It needs no role there.",
        "Dans Google Cloud, ouvre IAM et administration › Comptes de service dans un de tes projets, puis "
        "Créer un compte de service (nom : keldra). Il n'a besoin d'aucun rôle là.");
}

// The downloaded JSON file is what play6() asks for at the end, three steps after the next one,
// hence the reminder to keep it.
std::string play2() {
    return pick(
        "In the new account’s Keys tab: Add Key › Create New Key › JSON. Google downloads the file: keep it "
        "somewhere safe.",
        "Dans l'onglet Clés du nouveau compte : Ajouter une clé › Créer une clé › JSON. Google télécharge le "
        "fichier : garde-le en lieu sûr.");
}

// The API has to be turned on in the project that owns the service account, so this step can't be
// reworded to accept just any project.
std::string play3() {
    return pick("In the same project, turn on the Google Play Android Developer API.",
                "Dans ce même projet, active l'API Google Play Android Developer.");
}

// Two separate sets of permissions are needed. The account one is read-only and covers the bulk
// reports whose address play5() copies; the app one is given per app, so the user has to add the
// app before ticking it. The quoted labels are the console's own wording and are translated in the
// French text.
std::string play4() {
    return pick(
        "In the Play Console, open Users and permissions › Invite new users and paste the service account’s "
        "email. Account permissions: tick “View app information and download bulk reports (read-only)”. App "
        "permissions: add your app and tick “Manage store presence”. Then Invite user.",
        "Dans la Play Console, ouvre Utilisateurs et autorisations › Inviter de nouveaux utilisateurs et "
        "colle l'e-mail du compte de service. Autorisations du compte : coche « Afficher les informations "
        "sur les applications et télécharger les rapports groupés (lecture seule) ». Autorisations de "
        "l'application : ajoute ton app et coche « Gérer la présence sur le Play Store ». Puis Inviter un "
        "utilisateur.");
}

std::string play5() {
    return pick(
        "Still in the Play Console, open Download reports › Statistics and click Copy Cloud Storage URI "
        "(gs://pubsite_prod_…).",
        "Toujours dans la Play Console, ouvre Télécharger les rapports › Statistiques et clique sur Copier "
        "l'URI Cloud Storage (gs://pubsite_prod_…).");
}

// Uses two results at once, the file from play2() and the address from play5(). The delay is
// mentioned so that a refused read of the reports just after the setup isn't taken for a wrong
// key.
std::string play6() {
    return pick(
        "Here, under Google Play Service Account, choose the JSON file; paste the address under Google Play "
        "Reports and Save. Google often takes a few hours, sometimes a day, before a new account may read "
        "the reports.",
        "Ici, sous Compte de service Google Play, choisis le fichier JSON ; colle l'adresse sous Rapports "
        "Google Play et Enregistre. Google met souvent quelques heures, parfois une journée, avant de "
        "laisser un nouveau compte lire les rapports.");
}

// Promises that popularity shows as “unknown” without this connection. An estimated figure shown
// in its place would contradict this text.
std::string adsUnlocks() {
    return pick(
        "Apple’s own popularity for your keywords (1 to 100), each week. Without it, popularity stays "
        "“unknown”, never guessed.",
        "La popularité officielle d'Apple pour tes mots-clés (de 1 à 100), chaque semaine. Sans elle, la "
        "popularité reste « inconnue », jamais devinée.");
}

std::string openAppleAds() {
    return pick("Open Apple Ads", "Ouvrir Apple Ads");
}

// A second address is needed because the API user can't be the administrator's own account. The
// address invited here is the one ads2() signs in with, and its role is named in English in both
// languages, like the menus around it.
std::string ads1() {
    return pick(
        "Apple Ads gives API keys only to an API user, whose Apple Account isn’t the administrator’s. In "
        "Apple Ads, open Account Settings › User Management › Invite Users and invite another address of "
        "yours with the API Account Read Only role: it reads, it never spends.",
        "Apple Ads ne donne des clés d'API qu'à un utilisateur API, dont le compte Apple n'est pas celui de "
        "l'administrateur. Dans Apple Ads, ouvre Account Settings › User Management › Invite Users et invite "
        "une autre de tes adresses avec le rôle API Account Read Only : il lit, il ne dépense jamais.");
}

// The English error message is quoted unchanged in the French text, so that the user can recognise
// it on Apple's page.
std::string ads2() {
    return pick(
        "With that address, open Apple’s email, sign in with its Apple Account (or create one), and enter "
        "the "
        "activation code. If Apple’s website answers “Your account cannot be created at this time”, create "
        "the "
        "account on an iPhone, an iPad or a PC instead, as Apple advises.",
        "Avec cette adresse, ouvre l'e-mail d'Apple, connecte-toi avec son compte Apple (ou crée-le), et "
        "saisis le "
        "code d'activation. Si le site d'Apple répond « Your account cannot be created at this time », crée "
        "plutôt "
        "le compte sur un iPhone, un iPad ou un PC, comme Apple le conseille.");
}

// Names two buttons by their labels, the texts of createKeyPair() and copyPublicKey(). Renaming
// either button means changing this step too, in both languages.
std::string ads3() {
    return pick(
        "In Keldra, open Settings, then under Apple Ads click Create a Key Pair and Copy the Public Key.",
        "Dans Keldra, ouvre Réglages, puis sous Apple Ads clique sur Créer une paire de clés et Copier la "
        "clé publique.");
}

// The step spells out which user to sign in as because the same page, opened as the administrator,
// has no field for the key. Saving the public key copied in ads3() yields the three IDs that
// ads5() asks for.
std::string ads4() {
    return pick(
        "Sign in to Apple Ads as the API user, not the administrator: the administrator's Account Settings › "
        "API page only lists the services granted access, with nowhere to put a key. As the API user, open "
        "Account Settings › API, paste the public key, then Save. Apple shows a Client ID, a Team ID and a "
        "Key ID.",
        "Connecte-toi à Apple Ads avec l'utilisateur API, pas l'administrateur : la page Account Settings › "
        "API de l'administrateur ne liste que les services autorisés, sans champ pour une clé. Avec "
        "l'utilisateur API, ouvre Account Settings › API, colle la clé publique, puis Save. Apple affiche un "
        "Client ID, un Team ID et un Key ID.");
}

// “The three” are the Client ID, Team ID and Key ID from ads4(), so the two steps have to stay
// next to each other. The private key isn't among them: keyPairNote() says it is already filled
// in.
std::string ads5() {
    return pick(
        "Paste the three here, then Save in " + keychainWord() + ". The private key never leaves this PC.",
        "Colle les trois ici, puis Enregistrer dans le " + keychainWord() +
            ". La clé privée ne quitte jamais ce PC.");
}

std::string title() {
    return pick("Connection Guide", "Guide des connexions");
}

// The promise about where keys stay is made here, in ads5() and in keyPairNote(). A change in how
// keys are stored or sent has to be reflected in all three.
std::string lead() {
    return pick("Each connection is optional. Keys stay in this PC’s " + keychainWord() +
                    "; nothing is sent to Keldra.",
                "Chaque connexion est facultative. Les clés restent dans le " + keychainWord() +
                    " de ce PC ; rien n'est envoyé à Keldra.");
}

std::string howToConnect() {
    return pick("How to Connect", "Comment connecter");
}

std::string done() {
    return pick("Done", "Terminé");
}

std::string createKeyPair() {
    return pick("Create a Key Pair", "Créer une paire de clés");
}

std::string copyPublicKey() {
    return pick("Copy the Public Key", "Copier la clé publique");
}

std::string publicKeyCopied() {
    return pick("Public key copied.", "Clé publique copiée.");
}

// Repeats the destination given in ads4(), Account Settings › API, so the two have to name the
// same page.
std::string keyPairNote() {
    return pick(
        "Paste the public key in Apple Ads › Account Settings › API. The private key is already filled in "
        "below and "
        "stays on this PC.",
        "Colle la clé publique dans Apple Ads › Account Settings › API. La clé privée est déjà remplie "
        "ci-dessous et "
        "reste sur ce PC.");
}

}  // namespace quorvel::Strings::Guide
